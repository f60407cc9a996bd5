#!/usr/bin/env bash
# The batch tool beside other work: B busy processes (default 3, each a shell spinning on one
# core) run the whole time, while R rounds (default 5) each run the tool with its default thread
# count and with every --jobs J once, one after the other. Prints the median time of each, its
# ratio to the best of them, and the median voluntary context switches per 100,000 rows (GNU
# time, Debian package "time"): threads that sleep on each other show there first.
#   bench/batch_load.sh [--busy B] [--spectrum] [--rounds R] BATCH_PROGRAM SETTINGS.csv J...
set -euo pipefail
busy=3
if [ "${1:-}" = --busy ]; then
    busy=$2
    shift 2
fi
# shellcheck source=batch_bench_common.sh
. "$(dirname "$0")/batch_bench_common.sh"
work=$(mktemp -d)
spinners=()
stop() {
    for pid in "${spinners[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap stop EXIT
for _ in $(seq "$busy"); do
    bash -c 'while :; do :; done' &
    spinners+=($!)
done
sleep 1

# run NAME ARGS...: one timed run, its seconds and voluntary switches appended to NAME's files.
run() {
    local name=$1
    shift
    /usr/bin/time -f '%e %w' -o "$work/last" "$program" "${options[@]}" "$@" "$settings" >/dev/null
    read -r seconds switches <"$work/last"
    echo "$seconds" >>"$work/$name.time"
    echo "$switches" >>"$work/$name.switches"
}
for _ in $(seq "$rounds"); do
    run default
    for j in "$@"; do run "$j" --jobs "$j"; done
done
best=
for name in default "$@"; do
    t=$(median <"$work/$name.time")
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
done
for name in default "$@"; do
    t=$(median <"$work/$name.time")
    s=$(median <"$work/$name.switches")
    label=$([ "$name" = default ] && echo "default" || echo "--jobs $name")
    printf '%-10s %7.3f s  %.2f of the best  %8.0f voluntary switches per 100,000 rows\n' \
        "$label" "$t" "$(echo "$t / $best" | bc -l)" "$(echo "$s * 100000 / $rows" | bc -l)"
done
