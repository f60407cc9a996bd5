#!/usr/bin/env bash
# The Windows batch tool writes the Linux build's bytes: over the examples and a few thousand
# varied settings, the full-precision output and the three-decimal output are the same bytes on
# both systems (the model's elementary functions are the project's own, not the C library's).
#   check_agreement.sh LINUX_BATCH WINE_RUNNER WINDOWS_BATCH EXAMPLES_DIR
# Exit status 77 (a skip) when the Linux build's tool is not there.
set -euo pipefail
linux=$1 wine_run=$2 windows=$3 examples=$4
if [ ! -x "$linux" ]; then
    echo "SKIP: no Linux kermacf-batch at '$linux' (./build.sh windows builds it first)"
    exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Settings spread over every range: target angles 6 to 90 degrees, inherent filtration 0 to
# 5 mm Al, added aluminium 0 to 10 mm and copper 0 to 0.6 mm, tube voltages 20 to 150 kV in half
# kilovolts, the three waveforms; a fixed seed, so that a failure can be rerun.
awk 'BEGIN {
    srand(20261222)
    print "target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,tube_voltage_kv,rectification"
    for (i = 0; i < 3000; i++)
        printf "%.1f,%.2f,%.1f,%.2f,%.1f,%d\n", 6 + 84 * rand(), 5 * rand(), 10 * rand() * rand(),
               0.6 * rand() * rand() * rand(), 20 + int(261 * rand()) / 2, 1 + int(3 * rand())
}' >"$scratch/varied.csv"
cp "$examples"/*.csv "$scratch/"

status=0
# compare LABEL INPUT OPTION...: both tools on one input; fails with the first differing field.
compare() {
    local label=$1 input=$2
    shift 2
    "$linux" "$@" "$input" >"$scratch/linux.out" || true
    "$wine_run" "$windows" "$@" "$input" >"$scratch/windows.out" || true
    if cmp -s "$scratch/linux.out" "$scratch/windows.out"; then
        echo "$label: $(wc -l <"$scratch/linux.out") lines, the same bytes"
        return
    fi
    echo "FAIL: $label: the outputs differ; the first difference:"
    awk -F, 'NR == FNR { linux[FNR] = $0; next }
        !(FNR in linux) { print "  line " FNR ": only in the Windows output"; exit }
        linux[FNR] != $0 {
            n = split(linux[FNR], a, ","); split($0, b, ",")
            for (k = 1; k <= n; k++)
                if (a[k] != b[k]) {
                    print "  line " FNR ", field " k ": " a[k] " (Linux) against " b[k]; exit
                }
            print "  line " FNR ": \"" linux[FNR] "\" against \"" $0 "\""; exit
        }
        END { if (FNR < length(linux)) print "  the Windows output ends at line " FNR }' \
        "$scratch/linux.out" "$scratch/windows.out"
    status=1
}

for input in "$scratch"/*.csv; do
    name=$(basename "$input")
    compare "$name, full precision" "$input"
    compare "$name, three decimals" "$input" --digits 3
done
# The per-bin spectra of the first 200 varied settings, and the varied settings on the baseline
# code path, which both systems can be made to take.
head -n 201 "$scratch/varied.csv" >"$scratch/spectra.csv"
compare "spectra of 200 settings" "$scratch/spectra.csv" --spectrum
KERMACF_CODE_PATH=baseline compare "varied.csv on the baseline code path" "$scratch/varied.csv"
exit $status
