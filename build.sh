#!/usr/bin/env bash
# Set-up, build and start in one step on Debian 12.
#   ./build.sh run    build the calculator and start it
#   ./build.sh test   build everything and run every test headless
# Each installs the Debian packages it needs when they are missing (apt-get; sudo when not root)
# and downloads nothing else.
set -euo pipefail
cd "$(dirname "$0")"

need_packages() {
    local need=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || need="$need $p"
    done
    if [ -n "$need" ]; then
        local sudo=""
        [ "$(id -u)" = 0 ] || sudo=sudo
        echo "Installing Debian packages:$need"
        $sudo apt-get update
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $need
    fi
}

# Build and run-time packages: compiler, CMake, Qt 6 Widgets, the Japanese and Times-compatible
# fonts the windows name, GoogleTest and Google Benchmark; dpkg-dev for the Debian package and
# locales for the test that proves the number texts do not depend on a comma-decimal locale.
base="g++ cmake ninja-build qt6-base-dev fonts-noto-cjk fonts-motoya-l-maruberi fonts-liberation2
      libgtest-dev libbenchmark-dev dpkg-dev locales"

case "${1:-}" in
run)
    need_packages $base
    cmake --preset default
    cmake --build --preset default --target kermacf
    # The program finds its coefficient table beside itself.
    exec build/default/bin/kermacf
    ;;
test)
    need_packages $base
    export QT_QPA_PLATFORM=offscreen
    cmake --workflow --preset default
    ;;
*)
    echo "usage: $0 run | test" >&2
    exit 2
    ;;
esac
