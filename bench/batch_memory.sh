#!/usr/bin/env bash
# The largest resident size of kermacf-batch (GNU time, Debian package "time") on the same rows
# read each way the tool takes its input: a UTF-8 file, the rows in Shift-JIS (code page 932) and
# in UTF-16 LE with its byte order mark (converted with glibc's iconv, Debian package libc-bin),
# and the UTF-8 rows from standard input, redirected from the file and through a pipe. Every row
# gets a label of three kanji (撮影室), so that the Shift-JIS and UTF-16 files are decoded.
#   bench/batch_memory.sh BATCH_PROGRAM SETTINGS.csv [J...]   (J: thread counts, default 1 8)
set -euo pipefail
program=$1
settings=$2
shift 2
[ $# -gt 0 ] || set -- 1 8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk 'NR == 1 { print $0 ",room"; next } { print $0 ",撮影室" }' "$settings" >"$work/utf8.csv"
iconv -f UTF-8 -t CP932 "$work/utf8.csv" >"$work/shift-jis.csv"
{ printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE "$work/utf8.csv"; } >"$work/utf-16.csv"
rows=$(($(wc -l <"$work/utf8.csv") - 1))

# measure LABEL J COMMAND...: one run, its output discarded; prints its time and resident size,
# or the tool's message when it refused the input (a figure of a refused run measures nothing).
measure() {
    local label=$1 jobs=$2
    shift 2
    if ! /usr/bin/time -f '%e %M' -o "$work/last" "$@" >/dev/null 2>"$work/err"; then
        printf '%-22s --jobs %-3s failed: %s\n' "$label" "$jobs" \
            "$(tail -1 "$work/err")"
        status=1
        return
    fi
    read -r seconds kilobytes <"$work/last"
    printf '%-22s --jobs %-3s %7.2f s %8.1f MB\n' "$label" "$jobs" "$seconds" \
        "$(echo "$kilobytes / 1000" | bc -l)"
}
echo "$rows rows"
status=0
for j in "$@"; do
    measure "UTF-8 file" "$j" "$program" --jobs "$j" "$work/utf8.csv"
    measure "Shift-JIS file" "$j" "$program" --jobs "$j" "$work/shift-jis.csv"
    measure "UTF-16 file" "$j" "$program" --jobs "$j" "$work/utf-16.csv"
    measure "standard input (<)" "$j" sh -c '"$0" --jobs "$1" - <"$2"' "$program" "$j" \
        "$work/utf8.csv"
    measure "standard input (pipe)" "$j" sh -c 'cat "$2" | "$0" --jobs "$1" -' "$program" "$j" \
        "$work/utf8.csv"
done
exit "$status"
