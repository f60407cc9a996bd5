#!/usr/bin/env bash
# Two builds of one commit give the same bytes. Each package is built a second time, from the
# same sources but in a build tree of its own (another path), and compared byte for byte with
# the first; on a difference, the members that differ are named.
#   packaging/check-reproducible.sh deb      the Debian package: ./build.sh package, then again
#                                            in build/reproduce/package
#   packaging/check-reproducible.sh windows  the Windows zip and installer of ./build.sh windows
#                                            (run it first) against the programs built again,
#                                            without the tests, in build/reproduce/windows
# Both take the commit's time as SOURCE_DATE_EPOCH for the packages and a fixed one for the
# compilation, as ./build.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-}
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
cores=$(nproc)
jobs=$((cores > 8 ? 8 : cores))
again=build/reproduce
status=0

# compare FIRST SECOND: the same bytes, or a list of what differs inside the archives.
compare() {
    if cmp -s "$1" "$2"; then
        echo "ok: $(basename "$1") is the same in both builds ($(stat -c %s "$1") bytes)"
        return 0
    fi
    echo "FAIL: $(basename "$1") differs between two builds of the same commit:"
    local scratch
    scratch=$(mktemp -d)
    case $1 in
    *.deb)
        for deb in "$1" "$2"; do
            local dir=$scratch/$(basename "$(dirname "$deb")")-$RANDOM
            mkdir -p "$dir/control" "$dir/data"
            dpkg-deb -e "$deb" "$dir/control"
            dpkg-deb -x "$deb" "$dir/data"
            dpkg-deb -c "$deb" >"$dir/listing"
            ar tv "$deb" >"$dir/ar"
        done
        diff -r "$scratch"/*/ | head -20 || true
        ;;
    *.zip)
        diff <(unzip -Z -l "$1" | tail -n +2) <(unzip -Z -l "$2" | tail -n +2) | head -20 || true
        mkdir -p "$scratch/a" "$scratch/b"
        unzip -q "$1" -d "$scratch/a" && unzip -q "$2" -d "$scratch/b"
        diff -rq "$scratch/a" "$scratch/b" | head -20 || true
        ;;
    *)
        cmp "$1" "$2" | head -5 || true
        ;;
    esac
    rm -rf "$scratch"
    status=1
}

case $what in
deb)
    ./build.sh package >/dev/null
    first=$(ls build/package/kermacf_*.deb)
    rm -rf "$again/package"
    cmake --preset package -B "$again/package" >/dev/null
    SOURCE_DATE_EPOCH=1 cmake --build "$again/package" --parallel "$jobs" >/dev/null
    (cd "$again/package" && cpack -G DEB >/dev/null)
    compare "$first" "$(ls "$again"/package/kermacf_*.deb)"
    ;;
windows)
    for package in build/windows/kermacf-*-windows-x64.zip build/windows/kermacf-*-windows-x64-setup.exe \
        build/windows/kermacf-*-source.zip; do
        [ -f "$package" ] || { echo "no $package: run ./build.sh windows first"; exit 1; }
    done
    # git archive names the commit in the source zip's comment: the packages must be of this one.
    built=$(unzip -z build/windows/kermacf-*-source.zip | sed -n 2p)
    if [ "$built" != "$(git rev-parse HEAD)" ]; then
        echo "build/windows holds the packages of commit $built, not of $(git rev-parse --short HEAD):" \
            "run ./build.sh windows first"
        exit 1
    fi
    qt=$(packaging/windows/build-qt.sh)
    rm -rf "$again/windows"
    cmake -S . -B "$again/windows" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DKERMACF_BUILD_TESTS=OFF \
        -DKERMACF_BUILD_BENCH=OFF \
        -DKERMACF_BUILD_TOOLS=OFF >/dev/null
    SOURCE_DATE_EPOCH=1 cmake --build "$again/windows" --parallel "$jobs" >/dev/null
    (cd "$again/windows" && cpack -C Release >/dev/null)
    for package in build/windows/kermacf-*-windows-x64.zip build/windows/kermacf-*-windows-x64-setup.exe \
        build/windows/kermacf-*-source.zip; do
        compare "$package" "$again/windows/$(basename "$package")"
    done
    ;;
*)
    echo "usage: $0 deb | windows" >&2
    exit 2
    ;;
esac
exit $status
