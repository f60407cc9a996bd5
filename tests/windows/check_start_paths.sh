#!/usr/bin/env bash
# The calculator at start looks for nothing in the folder the static Qt was built into on the
# build machine (its built-in prefix, where qtlogging.ini would be read): its Qt paths come from
# the qt.conf built into it, the program's own folder.
#   check_start_paths.sh WINDOWS_PACKAGING_DIR PREFIX PROGRAM.exe
# Run it under xvfb-run (ctest does); it needs strace, and skips (77) without it.
set -euo pipefail
windows=$1 prefix=$2 program=$3
: "${DISPLAY:?run under xvfb-run}"
command -v strace >/dev/null || { echo "strace is not installed"; exit 77; }
built_in=$(strings -a "$program" | sed -n 's/^qt_prfxpath=//p' | head -n 1)
[ -n "$built_in" ] || { echo "FAIL: no built-in prefix found in $(basename "$program")"; exit 1; }
scratch=$(mktemp -d)
trap '"$windows/wine-server.sh" stop "$prefix" || true; rm -rf "$scratch"' EXIT
# Started, left to show its window for a few seconds, then ended by the time limit.
KERMACF_WINE_TIMEOUT=15 strace -f -qq -e trace=%file -o "$scratch/calls" \
    "$windows/wine-run.sh" "$prefix" "$program" >/dev/null 2>&1 || true
grep -q 'qt\.conf\|\.exe' "$scratch/calls" || { echo "FAIL: the trace shows no start of the program"; exit 1; }
name=$(basename "$built_in")
if grep -F "$name" "$scratch/calls" | grep -v 'execve' | head -n 5 | grep .; then
    echo "FAIL: the program looked into the built-in prefix $built_in"
    exit 1
fi
echo "ok: nothing looked for under $built_in"
