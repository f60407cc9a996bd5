#!/usr/bin/env bash
# The retries of the Windows tests, on a scratch CTest project whose tests pass, fail once or fail
# always: a test that passed only on a retry is named in the output and in retried-tests.txt, one
# that never passes fails the run and is not named as retried.
#   check_ctest_retrying.sh SOURCE_ROOT SCRATCH
set -uo pipefail
root=$1 scratch=$2
. "$root/tools/ctest_retrying.sh"
status=0
fail() { echo "FAIL: $*"; status=1; }

# case name | tests of the project (name:kind, kind steady, once or always) | expected status |
# expected retried tests
cases=(
    "all_pass|first:steady second:steady|0|"
    "flaky_named|first:steady flaky:once|0|flaky"
    "broken_not_retried|flaky:once broken:always|nonzero|flaky"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name tests expected_status expected_retried <<<"$entry"
    project=$scratch/$name
    rm -rf "$project" && mkdir -p "$project/src"
    {
        echo "cmake_minimum_required(VERSION 3.25)"
        echo "project(retries NONE)"
        echo "enable_testing()"
        for test in $tests; do
            kind=${test#*:} test=${test%%:*}
            case $kind in
            steady) command="true" ;;
            once) command="test -f $project/ran-$test || { touch $project/ran-$test; false; }" ;;
            always) command="false" ;;
            esac
            echo "add_test(NAME $test COMMAND sh -c \"$command\")"
        done
    } >"$project/src/CMakeLists.txt"
    cmake -S "$project/src" -B "$project/build" >/dev/null || { fail "$name: configure"; continue; }
    code=0
    out=$(ctest_retrying "$project/build" 2 2>&1) || code=$?
    if [ "$expected_status" = 0 ]; then
        [ "$code" = 0 ] || fail "$name: status $code, expected 0: $out"
    else
        [ "$code" != 0 ] || fail "$name: status 0, expected a failure: $out"
    fi
    retried=$(paste -sd' ' "$project/build/retried-tests.txt")
    [ "$retried" = "$expected_retried" ] || fail "$name: retried-tests.txt says \"$retried\", expected \"$expected_retried\""
    if [ -n "$expected_retried" ]; then
        last=$(tail -1 <<<"$out")
        [ "$last" = "ctest: passed only on a retry (flaky under this runner): $expected_retried" ] ||
            fail "$name: the output does not end by naming $expected_retried: $last"
    fi
done

[ $status = 0 ] && echo "ok: a test that passes only on a retry is named, one that never passes fails the run"
exit $status
