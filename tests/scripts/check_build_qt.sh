#!/usr/bin/env bash
# The Windows Qt's build script against simulated answers of apt: it builds the qt6-base revision
# the archive serves now (the release, a point release, -updates or -security; not backports), the
# source version of a binary-only rebuild, and keeps today's cache key for today's revision, so that
# no machine rebuilds the Qt it has; with apt's lists empty it reads them in, or says what root is
# to run; it works without HOME. Run in --plan mode: nothing is fetched or built.
#   check_build_qt.sh SOURCE_ROOT SCRATCH
set -uo pipefail
root=$1 scratch=$2
. "$(dirname "$0")/stubs.sh"
status=0
fail() { echo "FAIL: $*"; status=1; }

main_line="qt6-base-dev | 6.4.2+dfsg-10 | http://archive.invalid/debian bookworm/main amd64 Packages"
# The cache key of the Qt built from 6.4.2+dfsg-10 with today's options, tool chain file and
# changes of Qt's source: changing it rebuilds Qt on every machine (about an hour on two cores).
today_prefix=qt-6.4.2-mingw64-static-8ad4e9b6285f

# case name | madison lines (';' between them) | binary-only rebuilds | expected first line
cases=(
    "release|$main_line|-|qt6-base 6.4.2+dfsg-10 (Qt 6.4.2)"
    "security|$main_line;qt6-base-dev | 6.4.2+dfsg-10+deb12u1 | http://archive.invalid/debian-security bookworm-security/main amd64 Packages|-|qt6-base 6.4.2+dfsg-10+deb12u1 (Qt 6.4.2)"
    "point_release_and_updates|qt6-base-dev | 6.4.2+dfsg-11 | http://archive.invalid/debian bookworm/main amd64 Packages;qt6-base-dev | 6.4.2+dfsg-12 | http://archive.invalid/debian bookworm-updates/main amd64 Packages|-|qt6-base 6.4.2+dfsg-12 (Qt 6.4.2)"
    "backports_left_out|qt6-base-dev | 6.6.1+dfsg-1~bpo12+1 | http://archive.invalid/debian bookworm-backports/main amd64 Packages;$main_line|-|qt6-base 6.4.2+dfsg-10 (Qt 6.4.2)"
    "binary_rebuild|qt6-base-dev | 6.4.2+dfsg-10+b1 | http://archive.invalid/debian bookworm/main amd64 Packages|6.4.2+dfsg-10+b1 6.4.2+dfsg-10|qt6-base 6.4.2+dfsg-10 (Qt 6.4.2)"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name madison rebuilds expected <<<"${entry//' | '/ ! }"
    madison=${madison//' ! '/ | }
    machine=$scratch/$name
    rm -rf "$machine"
    make_machine "$machine"
    tr ';' '\n' <<<"$madison" >"$machine/state/madison"
    [ "$rebuilds" = - ] || echo "$rebuilds" >"$machine/state/sources"
    touch "$machine/state/lists"
    out=$(PATH=$machine/bin XDG_CACHE_HOME=$machine/cache bash "$root/packaging/windows/build-qt.sh" --plan 2>&1) ||
        { fail "$name: build-qt.sh --plan failed: $out"; continue; }
    first=$(head -1 <<<"$out")
    [ "$first" = "$expected, to be built" ] || fail "$name: said \"$first\", expected \"$expected, to be built\""
    prefix=$(tail -1 <<<"$out")
    suites=$(sed -n 's/^source from: //p' <<<"$out" | tr ' ' '\n' | sort | paste -sd' ' -)
    [ "$suites" = "bookworm bookworm-security bookworm-updates" ] ||
        fail "$name: the source is fetched from \"$suites\", not from the release, -security and -updates"
    case "$expected" in
    *" 6.4.2+dfsg-10 "*)
        [ "$prefix" = "$machine/cache/kermacf/$today_prefix" ] ||
            fail "$name: the Qt of 6.4.2+dfsg-10 is cached as $prefix, not as today's $today_prefix" ;;
    *)
        [ "$(basename "$prefix")" != "$today_prefix" ] || fail "$name: a newer revision would reuse today's cache" ;;
    esac
done

# apt's lists empty, as root: read in first, then the version from them.
machine=$scratch/empty_lists_root
rm -rf "$machine" && make_machine "$machine"
echo "$main_line" >"$machine/state/madison"
out=$(PATH=$machine/bin XDG_CACHE_HOME=$machine/cache bash "$root/packaging/windows/build-qt.sh" --plan 2>&1)
grep -q "^apt-get .*Lock::Timeout=600 update" "$machine/state/calls" || fail "empty lists: no apt-get update ran"
grep -qF "qt6-base 6.4.2+dfsg-10 (Qt 6.4.2)" <<<"$out" || fail "empty lists: after the update: $out"

# apt's lists empty, a user without sudo: what to run as root, and no shell error about sudo.
machine=$scratch/empty_lists_user
rm -rf "$machine" && make_machine "$machine"
echo 1000 >"$machine/state/uid"
out=$(PATH=$machine/bin XDG_CACHE_HOME=$machine/cache bash "$root/packaging/windows/build-qt.sh" --plan 2>&1 </dev/null)
code=$?
[ "$code" = 1 ] || fail "empty lists without sudo: exit status $code, expected 1"
for piece in "apt's package lists are empty" "sudo is not available" "  apt-get update"; do
    grep -qF "$piece" <<<"$out" || fail "empty lists without sudo: the message lacks \"$piece\": $out"
done
grep -q "command not found\|no qt6-base-dev" <<<"$out" && fail "empty lists without sudo: misleading message: $out"

# No HOME and no XDG_CACHE_HOME: the cache of the account's home folder.
machine=$scratch/no_home
rm -rf "$machine" && make_machine "$machine"
echo "$main_line" >"$machine/state/madison"
touch "$machine/state/lists"
out=$(env -u HOME -u XDG_CACHE_HOME PATH="$machine/bin" bash "$root/packaging/windows/build-qt.sh" --plan 2>&1) ||
    fail "no HOME: build-qt.sh --plan failed: $out"
home=$(getent passwd 0 | cut -d: -f6)
[ "$(tail -1 <<<"$out")" = "$home/.cache/kermacf/$today_prefix" ] || fail "no HOME: cache at $(tail -1 <<<"$out")"

[ $status = 0 ] && echo "ok: build-qt.sh follows the served qt6-base, keeps today's cache key, reads empty lists in, works without HOME"
exit $status
