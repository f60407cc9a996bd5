#!/usr/bin/env bash
# Runs a Windows program under wine in the given prefix, with a time limit: a static Qt asked for
# a platform it does not have shows a modal message and never ends.
#   wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# The exit status is the program's (124 when the limit is reached).
set -euo pipefail
prefix=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
"$here/wine-prefix.sh" "$prefix"
# shellcheck source=wine-env.sh
. "$here/wine-env.sh"
export WINEPREFIX=$prefix
status=0
timeout -k 10 "${KERMACF_WINE_TIMEOUT:-600}" wine "$@" || status=$?
[ "$status" = 0 ] || echo "wine-run: $(basename "$1") ended with status $status" >&2
exit "$status"
