# What the batch benchmarks share, sourced by bench/batch_jobs.sh and bench/batch_scaling.sh:
# their options ([--spectrum] [--rounds R] BATCH_PROGRAM SETTINGS.csv, then the counts), the
# wall time of one run and the median of a column of times.
options=()
rounds=5
while [ $# -gt 0 ]; do
    case $1 in
    --spectrum) options+=(--spectrum); shift ;;
    --rounds) rounds=$2; shift 2 ;;
    *) break ;;
    esac
done
program=$1
settings=$2
shift 2
rows=$(($(wc -l <"$settings") - 1))

# seconds COMMAND...: the wall time of one run, its output discarded.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}

# median: the median of the numbers on standard input, one per line.
median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
