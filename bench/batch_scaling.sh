#!/usr/bin/env bash
# Rows per second of kermacf-batch with --jobs N on N cores, beside N separate one-thread
# processes that share the same rows on the same cores: on a host with other load the processes
# show what N cores give at that moment, so the ratio of the two is the tool's own loss.
#   bench/batch_scaling.sh BATCH_PROGRAM SETTINGS.csv N...
set -euo pipefail
program=$1
settings=$2
shift 2
rows=$(($(wc -l <"$settings") - 1))
parts=$(mktemp -d)
trap 'rm -rf "$parts"' EXIT

median_of_three() {
    for _ in 1 2 3; do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null
        end=$(date +%s.%N)
        echo "$end - $start" | bc
    done | sort -n | sed -n 2p
}

run_processes() {
    local core=0
    for part in "$parts"/part.*.csv; do
        taskset -c $core "$program" --jobs 1 "$part" >/dev/null &
        core=$((core + 1))
    done
    wait
}

for n in "$@"; do
    rm -f "$parts"/*
    tail -n +2 "$settings" >"$parts/body"
    split -n l/"$n" "$parts/body" "$parts/part."
    for part in "$parts"/part.??; do
        { head -1 "$settings"; cat "$part"; } >"$part.csv"
    done
    tool=$(median_of_three taskset -c 0-$((n - 1)) "$program" --jobs "$n" "$settings")
    processes=$(median_of_three run_processes)
    printf '%2d cores: --jobs %d %6.0f rows/s, %d processes %6.0f rows/s, ratio %.2f\n' \
        "$n" "$n" "$(echo "$rows / $tool" | bc -l)" "$n" "$(echo "$rows / $processes" | bc -l)" \
        "$(echo "$processes / $tool" | bc -l)"
done
