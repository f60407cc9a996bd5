#!/usr/bin/env bash
# The Windows batch tool gives the Linux build's numbers: over the examples and a few thousand
# varied settings, every three-decimal value is identical, and every number agrees within 1e-12
# relative (Windows' maths library is not glibc's). Prints the largest relative difference.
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
worst=0
for input in "$scratch"/*.csv; do
    name=$(basename "$input")
    for digits in full 3; do
        option=()
        [ $digits = 3 ] && option=(--digits 3)
        "$linux" "${option[@]}" "$input" >"$scratch/$name.linux.$digits" || true
        "$wine_run" "$windows" "${option[@]}" "$input" >"$scratch/$name.windows.$digits" || true
    done
    # The three-decimal output, as the windows show the values: the same bytes.
    if ! cmp -s "$scratch/$name.linux.3" "$scratch/$name.windows.3"; then
        echo "FAIL: $name: a three-decimal value differs:"
        diff "$scratch/$name.linux.3" "$scratch/$name.windows.3" | head -6
        status=1
    fi
    # Every number of the full output within 1e-12 relative; every other field the same text.
    result=$(awk -F, 'NR == FNR { linux[FNR] = $0; next }
        {
            if (!(FNR in linux)) { print "FAIL line " FNR ": only in the Windows output"; exit }
            n = split(linux[FNR], a, ","); m = split($0, b, ",")
            if (n != m) { print "FAIL line " FNR ": " n " fields against " m; exit }
            for (k = 1; k <= n; k++) {
                if (a[k] == b[k]) continue
                numeric = "^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"
                if (a[k] !~ numeric || b[k] !~ numeric) {
                    print "FAIL line " FNR ", field " k ": \"" a[k] "\" against \"" b[k] "\""; exit
                }
                x = a[k] + 0; y = b[k] + 0
                scale = (x < 0 ? -x : x) > (y < 0 ? -y : y) ? (x < 0 ? -x : x) : (y < 0 ? -y : y)
                r = (x - y) / scale; if (r < 0) r = -r
                if (r > worst) worst = r
                if (r > 1e-12) { print "FAIL line " FNR ", field " k ": " a[k] " against " b[k]; exit }
            }
            lines = FNR
        }
        END { printf "%d %.3g\n", lines, worst }' \
        "$scratch/$name.linux.full" "$scratch/$name.windows.full")
    case $result in
    FAIL*) echo "$name: $result"; status=1 ;;
    *)
        read -r lines rel <<<"$result"
        echo "$name: $lines lines, three-decimal values identical, largest relative difference $rel"
        worst=$(awk -v a="$worst" -v b="$rel" 'BEGIN { print (b + 0 > a + 0) ? b : a }') ;;
    esac
done
echo "largest relative difference over all outputs: $worst"
exit $status
