#!/usr/bin/env bash
# Installs a build tree into a staging prefix and starts the installed calculator offscreen from
# a working directory that holds no coefficient table:
#   - with its table in <prefix>/share/kermacf it must keep running (timeout ends it: status 124);
#   - with the table taken away it must end at once with a non-zero status and say which file.
# Usage: check_install.sh <build-dir>
set -euo pipefail

build=${1:?usage: check_install.sh <build-dir>}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=$stage/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
    echo "check_install: $*" >&2
    exit 1
}
for file in bin/kermacf share/kermacf/Att_coeff2023.dat share/applications/kermacf.desktop \
            share/metainfo/kermacf.metainfo.xml share/icons/hicolor/32x32/apps/kermacf.png \
            share/icons/hicolor/48x48/apps/kermacf.png; do
    [ -e "$prefix/$file" ] || fail "not installed: $file"
done

mkdir "$stage/elsewhere"
cd "$stage/elsewhere"
export QT_QPA_PLATFORM=offscreen

status=0
timeout 3 "$prefix/bin/kermacf" >"$stage/out.txt" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$stage/out.txt" >&2; fail "installed program ended with $status"; }

mv "$prefix/share/kermacf/Att_coeff2023.dat" "$stage/table.dat"
status=0
timeout 10 "$prefix/bin/kermacf" >"$stage/out.txt" 2>&1 || status=$?
case "$status" in
0 | 124) fail "without its table the program did not end with an error (status $status)" ;;
esac
grep -q "Att_coeff2023.dat" "$stage/out.txt" || fail "the message does not name the table file"
grep -q "$prefix/share/kermacf" "$stage/out.txt" || fail "the message does not name the data folder"

echo "check_install: installed program starts from another directory and finds its table"
