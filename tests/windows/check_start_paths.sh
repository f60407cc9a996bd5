#!/usr/bin/env bash
# At start the programs look for nothing outside their own folder but Windows' own (the system
# folder, the fonts) and the coefficient file of the working directory, which they read first:
# no folder of the build machine (a static Qt's built-in prefix), no QtProject\qtlogging.ini
# under the user's AppData or C:\ProgramData, which any user of the PC may write to. Wine's file
# trace names every file and folder a process asks Windows for. The calculator shows its window
# for a few seconds and is ended by the time limit; the batch tool says its version.
#   check_start_paths.sh WINDOWS_PACKAGING_DIR PREFIX CALCULATOR.exe BATCH.exe
# Run it under xvfb-run (ctest does).
set -euo pipefail
windows=$1 prefix=$2
shift 2
: "${DISPLAY:?run under xvfb-run}"
scratch=$(mktemp -d)
trap '"$windows/wine-server.sh" stop "$prefix" || true; rm -rf "$scratch"' EXIT
"$windows/wine-prefix.sh" "$prefix"
export WINEPREFIX=$prefix
# The working directory is a folder of its own, outside the program's.
mkdir "$scratch/work"
win_path() { winepath -w "$1" 2>/dev/null | tr '[:lower:]' '[:upper:]'; }
work=$(win_path "$scratch/work")

# below FOLDER NAME: NAME is FOLDER or inside it (names are upper-cased, as Windows compares them).
below() { [ "$2" = "$1" ] || [ "${2#"$1"\\}" != "$2" ]; }
# above FOLDER NAME: NAME is a folder FOLDER lies in (a drive's root too).
above() { [ "${1#"${2%\\}"\\}" != "$1" ]; }

status=0
check() {
    local program
    program=$(realpath "$1")
    shift
    local name folder trace=$scratch/trace
    name=$(basename "$program")
    folder=$(win_path "$(dirname "$program")")
    (cd "$scratch/work" && KERMACF_WINE_TIMEOUT=15 WINEDEBUG=+pid,+file \
        "$windows/wine-run.sh" "$prefix" "$program" "$@" >/dev/null 2>"$trace") || true
    # The program's own process: the first to name it.
    local pid
    pid=$(grep -m 1 -iF "$name" "$trace" | cut -d: -f1 || true)
    [ -n "$pid" ] || { echo "FAIL: the trace shows no start of $name"; status=1; return; }
    grep "^$pid:" "$trace" | grep -o 'L"\\\\??\\\\[A-Za-z]:[^"]*"' | sed 's/^L"//; s/"$//; s/\\\\/\\/g; s/^\\??\\//; s/\([^:]\)\\$/\1/' |
        tr '[:lower:]' '[:upper:]' | sort -u >"$scratch/names" || true
    grep -qxF "$folder\\ATT_COEFF2023.DAT" "$scratch/names" ||
        { echo "FAIL: the trace shows $name looking for no coefficient file beside itself"; status=1; return; }
    local outside=()
    while read -r path; do
        below "$folder" "$path" && continue
        above "$folder" "$path" && continue
        above 'C:\WINDOWS' "$path" && continue
        # Windows' own folder and fonts: under wine also the host's fonts and wine's own files.
        below 'C:\WINDOWS' "$path" && continue
        below 'Z:\USR\SHARE\FONTS' "$path" && continue
        below 'Z:\USR\SHARE\WINE' "$path" && continue
        [ "$path" = "$work" ] || [ "$path" = "$work\\ATT_COEFF2023.DAT" ] && continue
        outside+=("$path")
    done <"$scratch/names"
    if [ ${#outside[@]} -gt 0 ]; then
        echo "FAIL: at start $name looked outside its folder $folder for:"
        printf '  %s\n' "${outside[@]}"
        status=1
    else
        echo "ok: $name looked for nothing outside $folder but Windows' own and the working directory's table"
    fi
}
check "$1"
check "$2" --version
exit $status
