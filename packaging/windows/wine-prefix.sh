#!/usr/bin/env bash
# Makes a wine prefix for the tests once (about 12 s), under a lock so that parallel tests wait
# for one set-up:  wine-prefix.sh PREFIX   (an absolute path; the lock is PREFIX.lock beside it)
# The dialog font "MS Shell Dlg" is mapped to a face that has Latin and Japanese glyphs; without it
# wine draws message texts in a serif face.
set -euo pipefail
prefix=$1
# The prefix and its lock beside it go where the caller says: a relative path would put them in
# whatever folder the script was started from, the source tree included.
case $prefix in
/*) ;;
*)
    echo "wine-prefix: '$prefix' is relative; give the prefix as an absolute path inside a build" \
        "folder, such as $(pwd)/build/windows/wineprefix" >&2
    exit 2
    ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine-env.sh
. "$here/wine-env.sh"
export WINEPREFIX=$prefix
mkdir -p "$(dirname "$prefix")"
exec 7>"$prefix.lock"
flock 7
[ -f "$prefix/.kermacf-ready-2" ] && exit 0
rm -rf "$prefix"
timeout 300 wineboot -i >/dev/null 2>&1
key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
for face in "MS Shell Dlg" "MS Shell Dlg 2"; do
    timeout 120 wine reg add "$key" /v "$face" /t REG_SZ /d "Noto Sans CJK JP" /f >/dev/null 2>&1
done
# Wine's own window captions (Tahoma) borrow their Japanese glyphs from the same face.
timeout 120 wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v Tahoma /t REG_MULTI_SZ /d "NotoSansCJK-Regular.ttc,Noto Sans CJK JP" /f >/dev/null 2>&1
timeout 120 wineserver -w
touch "$prefix/.kermacf-ready-2"
