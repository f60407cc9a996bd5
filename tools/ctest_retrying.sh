# ctest_retrying BUILD_DIR JOBS: runs every test of BUILD_DIR, then the failed ones again, up to
# twice. A test that passed only on a retry is named at the end and listed in
# BUILD_DIR/retried-tests.txt (which CI's closing summary shows); the status is that of the last
# run. Sourced by build.sh for the Windows tests under wine.
ctest_retrying() {
    local dir=$1 jobs=$2 failed_log=$1/Testing/Temporary/LastTestsFailed.log
    local retried=$dir/retried-tests.txt first_failures="" attempt=1 status=0
    : >"$retried"
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" || status=$?
    if [ "$status" -ne 0 ] && [ -f "$failed_log" ]; then
        first_failures=$(cut -d: -f2- "$failed_log")
    fi
    while [ "$status" -ne 0 ] && [ -n "$first_failures" ] && [ "$attempt" -lt 3 ]; do
        attempt=$((attempt + 1))
        echo "ctest: running the failed tests again (attempt $attempt of 3):" $(cut -d: -f2- "$failed_log")
        status=0
        ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --rerun-failed || status=$?
    done
    local still_failing=""
    [ "$status" -ne 0 ] && [ -f "$failed_log" ] && still_failing=$(cut -d: -f2- "$failed_log")
    grep -vxF -f <(printf '%s\n' $still_failing) <<<"$first_failures" | grep . >"$retried" || true
    if [ -s "$retried" ]; then
        echo "ctest: passed only on a retry (flaky under this runner):" $(cat "$retried")
    fi
    return "$status"
}
