#!/usr/bin/env bash
# The scripts that install what they need, on a machine that lacks every Debian package: as root
# they run apt-get update and install with a lock timeout (another apt run holds the lock for a
# while, not for ever); as a user without sudo they list the packages and say what root is to run,
# with no shell error about sudo. fuzz/run.sh and build.sh alike, through tools/need_packages.sh.
#   check_need_packages.sh SOURCE_ROOT SCRATCH
set -uo pipefail
root=$1 scratch=$2
. "$(dirname "$0")/stubs.sh"
status=0
fail() { echo "FAIL: $*"; status=1; }

# case name | command | packages it must name
cases=(
    "fuzz|fuzz/run.sh --short|clang-14 libclang-rt-14-dev"
    "build_test|build.sh test|g++ cmake ninja-build qt6-base-dev libgtest-dev"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name command packages <<<"$entry"
    read -ra words <<<"$command"

    machine=$scratch/$name-user
    rm -rf "$machine" && make_machine "$machine"
    echo 1000 >"$machine/state/uid"
    out=$(PATH=$machine/bin bash "$root/${words[0]}" "${words[@]:1}" 2>&1 </dev/null)
    code=$?
    [ "$code" = 1 ] || fail "$name as a user without sudo: exit status $code, expected 1: $out"
    for piece in "These Debian packages are missing:" "sudo is not available" \
        "apt-get install --no-install-recommends" $packages; do
        grep -qF -- "$piece" <<<"$out" || fail "$name as a user without sudo: no \"$piece\" in: $out"
    done
    grep -q "command not found" <<<"$out" && fail "$name as a user without sudo: a shell error: $out"
    grep -q "^apt-get .* \(update\|install\)" "$machine/state/calls" 2>/dev/null &&
        fail "$name as a user without sudo: apt-get was run"

    machine=$scratch/$name-root
    rm -rf "$machine" && make_machine "$machine"
    PATH=$machine/bin bash "$root/${words[0]}" "${words[@]:1}" >/dev/null 2>&1 </dev/null
    grep -q "^apt-get -o DPkg::Lock::Timeout=600 update" "$machine/state/calls" ||
        fail "$name as root: no apt-get update with a lock timeout"
    install=$(grep "^apt-get .* install " "$machine/state/calls")
    grep -q "DPkg::Lock::Timeout=600" <<<"$install" || fail "$name as root: no install with a lock timeout"
    for package in $packages; do
        grep -qw -- "$package" <<<"$install" || fail "$name as root: $package not installed: $install"
    done
done

[ $status = 0 ] && echo "ok: fuzz/run.sh and build.sh install with a lock timeout as root and say what to run without sudo"
exit $status
