#!/usr/bin/env bash
# Rows per second of kermacf-batch on N cores, beside N separate one-thread processes that share
# the same rows on the same cores: on a host with other load the processes show what N cores give
# at that moment, so the ratio of the two is the tool's own loss.
#   bench/batch_scaling.sh [--spectrum] [--rounds R] BATCH_PROGRAM SETTINGS.csv N...
# For each N, R rounds (default 5) each run the tool with --jobs N, the tool with its default
# thread count, and the N processes, one after the other, all pinned to cores 0 .. N-1 with
# taskset; the medians are printed, with the ratio of each round and the tool's largest resident
# size (GNU time, Debian package "time"). --spectrum passes --spectrum to every run and prints
# the output rate too.
set -euo pipefail
# shellcheck source=batch_bench_common.sh
. "$(dirname "$0")/batch_bench_common.sh"
parts=$(mktemp -d)
trap 'rm -rf "$parts"' EXIT

run_processes() {
    local core=0
    for part in "$parts"/part.*.csv; do
        taskset -c $core "$program" "${options[@]}" --jobs 1 "$part" >/dev/null &
        core=$((core + 1))
    done
    wait
}

bytes=$("$program" "${options[@]}" "$settings" | wc -c)
for n in "$@"; do
    rm -f "$parts"/*
    tail -n +2 "$settings" >"$parts/body"
    split -n l/"$n" "$parts/body" "$parts/part."
    for part in "$parts"/part.??; do
        { head -1 "$settings"; cat "$part"; } >"$part.csv"
    done
    cores=0-$((n - 1))
    : >"$parts/tool" >"$parts/default" >"$parts/processes" >"$parts/ratios"
    for _ in $(seq "$rounds"); do
        tool=$(seconds taskset -c $cores "$program" "${options[@]}" --jobs "$n" "$settings")
        default=$(seconds taskset -c $cores "$program" "${options[@]}" "$settings")
        processes=$(seconds run_processes)
        echo "$tool" >>"$parts/tool"
        echo "$default" >>"$parts/default"
        echo "$processes" >>"$parts/processes"
        printf '%.2f ' "$(echo "$processes / $tool" | bc -l)" >>"$parts/ratios"
    done
    tool=$(median <"$parts/tool")
    default=$(median <"$parts/default")
    processes=$(median <"$parts/processes")
    resident=$( (/usr/bin/time -f %M taskset -c $cores "$program" "${options[@]}" --jobs "$n" \
        "$settings" >/dev/null) 2>&1 | tail -1)
    printf '%2d cores: --jobs %d %7.0f rows/s, default %7.0f rows/s, %d processes %7.0f rows/s, ratio %.2f (rounds: %s), %.1f MB resident' \
        "$n" "$n" "$(echo "$rows / $tool" | bc -l)" "$(echo "$rows / $default" | bc -l)" "$n" \
        "$(echo "$rows / $processes" | bc -l)" "$(echo "$processes / $tool" | bc -l)" \
        "$(sed 's/ $//' "$parts/ratios")" "$(echo "$resident / 1000" | bc -l)"
    if [ ${#options[@]} -gt 0 ]; then
        printf ', %.0f MB/s' "$(echo "$bytes / $tool / 1000000" | bc -l)"
    fi
    echo
done
