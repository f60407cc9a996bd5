#!/usr/bin/env bash
# Keeps one wine server running for a whole test run, or stops it:  wine-server.sh start|stop PREFIX
# The first program of a new server also starts wine's own services, which keep the standard
# streams they were given: a first, silent program starts them with nothing to hold, so that no
# test's output pipe stays open after its program has ended.
set -euo pipefail
action=$1 prefix=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine-env.sh
. "$here/wine-env.sh"
export WINEPREFIX=$prefix
case $action in
start)
    "$here/wine-prefix.sh" "$prefix"
    wineserver -p </dev/null >/dev/null 2>&1
    timeout 120 wine cmd /c exit 0 </dev/null >/dev/null 2>&1
    ;;
stop)
    wineserver -k 2>/dev/null || true
    ;;
esac
