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
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_field_text fuzz_table_reader fuzz_batch_csv fuzz_settings_encoding
    fuzz_settings_stream)

# clang 14 with its sanitizer and libFuzzer runtimes (Debian 12), installed when missing, as
# build.sh installs.
. tools/need_packages.sh
need_packages clang-14 libclang-rt-14-dev cmake ninja-build

build=${KERMACF_FUZZ_BUILD_DIR:-build/fuzz}
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target kermacf_fuzz

passed=0
failed=0
skipped=0
for target in "${targets[@]}"; do
    binary=$build/bin/$target
    if [ ! -x "$binary" ]; then
        echo "$target: not built (its library does not exist yet), skipped"
        skipped=$((skipped + 1))
        continue
    fi
    seeds=fuzz/corpus/$target
    work=$build/corpus/$target
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix=fuzz/)
    case $target in
    fuzz_field_text) options+=(-dict=fuzz/field_text.dict -max_len=4096) ;;
    fuzz_table_reader) options+=(-dict=fuzz/table_reader.dict -max_len=65536) ;;
    fuzz_batch_csv) options+=(-max_len=65536) ;;
    fuzz_settings_encoding | fuzz_settings_stream) options+=(-max_len=4096) ;;
    esac
    # The short mode keeps no corpus, so that CI starts from the same seeds each time, and shows
    # the fuzzer's log only when there is a finding.
    log=/dev/stdout
    if [ "$short" = 1 ]; then
        work=$(mktemp -d)
        log=$build/$target.log
    fi
    mkdir -p "$work"
    echo "== $target: ${seconds} s"
    if "$binary" "${options[@]}" "$work" "$seeds" >"$log" 2>&1; then
        passed=$((passed + 1))
        [ "$short" = 1 ] && grep -E '^(#[0-9]+[[:space:]]+DONE|Done)' "$log" || true
    else
        failed=$((failed + 1))
        [ "$short" = 1 ] && tail -n 80 "$log"
        echo "$target: FINDING (see fuzz/crash-*, leak-*, timeout-*, oom-*)" >&2
    fi
    [ "$short" = 1 ] && rm -rf "$work"
done
echo "fuzz: $passed passed, $failed failed, $skipped skipped"
[ "$failed" = 0 ]
