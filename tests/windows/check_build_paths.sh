#!/usr/bin/env bash
# No folder of the build machine stands in the programs: not the cache the static Qt was built and
# installed in (its built-in prefix, its source file names), not the source or build folder of
# kermacf, not the home folder. The programs of the zip and the installer are these, stripped.
#   check_build_paths.sh QT_PREFIX SOURCE_DIR BUILD_DIR PROGRAM.exe...
set -euo pipefail
qt_prefix=$1 source_dir=$2 build_dir=$3
shift 3
folders=("$(dirname "$qt_prefix")" "$source_dir" "$build_dir")
if [ -n "${HOME:-}" ] && [ "$HOME" != / ]; then
    folders+=("${HOME%/}/")
fi
status=0
for program in "$@"; do
    # Narrow and wide (UTF-16) strings: Qt keeps some of its paths as the latter.
    found=$({ strings -a -n 4 "$program"; strings -a -n 4 -e l "$program"; } |
        grep -F "${folders[@]/#/-e}" | sort -u | head -n 5 || true)
    if [ -n "$found" ]; then
        echo "FAIL: $(basename "$program") holds a folder of the build machine:"
        echo "$found"
        status=1
    fi
done
[ $status = 0 ] && echo "ok: no folder of the build machine (${folders[*]}) in $(basename -a "$@" | paste -sd' ' -)"
exit $status
