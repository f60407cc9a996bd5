#!/usr/bin/env bash
# Builds the libFuzzer targets with the fuzz preset and runs each one for a fixed time.
#   fuzz/run.sh [SECONDS] [TARGET...]   each target SECONDS long (default 60), all by default
#   fuzz/run.sh --short                 each target a few seconds on its seed corpus (for CI)
# New inputs are kept in the build tree (build/fuzz/corpus/<target>), seeded from
# fuzz/corpus/<target>, which is never written. A finding is written to fuzz/ as crash-*,
# leak-*, timeout-* or oom-*, and the script exits non-zero.
# KERMACF_FUZZ_BUILD_DIR chooses another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
short=0
if [ "${1:-}" = "--short" ]; then
    short=1
    seconds=5
    shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_field_text fuzz_table_reader fuzz_batch_csv)

build=${KERMACF_FUZZ_BUILD_DIR:-build/fuzz}
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target kermacf_fuzz

status=0
for target in "${targets[@]}"; do
    binary=$build/bin/$target
    if [ ! -x "$binary" ]; then
        echo "$target: not built (its library does not exist yet), skipped"
        continue
    fi
    seeds=fuzz/corpus/$target
    work=$build/corpus/$target
    mkdir -p "$work"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix=fuzz/)
    case $target in
    fuzz_field_text) options+=(-dict=fuzz/field_text.dict -max_len=4096) ;;
    fuzz_table_reader) options+=(-dict=fuzz/table_reader.dict -max_len=65536) ;;
    fuzz_batch_csv) options+=(-max_len=65536) ;;
    esac
    # The short mode keeps its corpus nowhere, so that CI runs the same inputs each time.
    [ "$short" = 1 ] && work=$(mktemp -d)
    echo "== $target: ${seconds} s"
    if ! "$binary" "${options[@]}" "$work" "$seeds"; then
        echo "$target: FINDING (see fuzz/crash-*, leak-*, timeout-*, oom-*)" >&2
        status=1
    fi
    [ "$short" = 1 ] && rm -rf "$work"
done
exit $status
