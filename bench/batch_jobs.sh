#!/usr/bin/env bash
# The batch tool's default thread count beside each --jobs J, on all the cores this shell may use:
# R rounds (default 5), each running the default and every J once, one after the other, so that
# a change in the host's load meets them all alike; the median time of each is printed.
#   bench/batch_jobs.sh [--spectrum] [--rounds R] BATCH_PROGRAM SETTINGS.csv J...
set -euo pipefail
# shellcheck source=batch_bench_common.sh
. "$(dirname "$0")/batch_bench_common.sh"
times=$(mktemp -d)
trap 'rm -rf "$times"' EXIT

for _ in $(seq "$rounds"); do
    seconds "$program" "${options[@]}" "$settings" >>"$times/default"
    for j in "$@"; do
        seconds "$program" "${options[@]}" --jobs "$j" "$settings" >>"$times/$j"
    done
done
for run in default "$@"; do
    t=$(median <"$times/$run")
    label=$([ "$run" = default ] && echo "default" || echo "--jobs $run")
    printf '%-10s %7.3f s %8.0f rows/s\n' "$label" "$t" "$(echo "$rows / $t" | bc -l)"
done
