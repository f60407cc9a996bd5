#!/usr/bin/env bash
# The per-user installer under wine: run silently (/S), it puts the programs, the coefficient
# file and the guide under %LOCALAPPDATA%\Programs\kermacf, a Start-menu entry and an uninstall
# entry under HKCU; the installed programs start and find the table beside themselves; the
# uninstaller (/S) removes all of it again.
#   check_installer.sh WINDOWS_PACKAGING_DIR PREFIX BUILD_DIR
# Exit status 77 (a skip) when cpack has not made the installer yet.
set -euo pipefail
windows=$1 prefix=$2 build=$3
setup=$(ls "$build"/kermacf-*-windows-x64-setup.exe 2>/dev/null | head -1 || true)
if [ -z "$setup" ]; then
    echo "SKIP: no installer in $build (cpack makes it; ./build.sh windows runs cpack first)"
    exit 77
fi
wine_run() { "$windows/wine-run.sh" "$prefix" "$@"; }
# shellcheck source=/dev/null
. "$windows/wine-env.sh"
export WINEPREFIX=$prefix
trap '"$windows/wine-server.sh" stop "$prefix"' EXIT
"$windows/wine-prefix.sh" "$prefix"

status=0
fail() { echo "FAIL: $*"; status=1; }
unix_path() { winepath -u "$1" 2>/dev/null; }
local_app_data=$(unix_path "$(wine_run cmd /c echo %LOCALAPPDATA% | tr -d '\r')")
app_data=$(unix_path "$(wine_run cmd /c echo %APPDATA% | tr -d '\r')")
installed="$local_app_data/Programs/kermacf"
menu="$app_data/Microsoft/Windows/Start Menu/Programs/kermacf"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\kermacf'

# A run before this one may have left an installation behind.
[ -x "$installed/Uninstall.exe" ] && wine_run "$installed/Uninstall.exe" /S && wineserver -w
rm -rf "$installed" "$menu"

wine_run "$setup" /S || fail "the installer ended with status $?"
wineserver -w # the installer's own work ends after its process
for file in kermacf.exe kermacf-batch.exe Att_coeff2023.dat README.txt LICENSE.txt QT-NOTICE.txt \
    Uninstall.exe examples/rqr_qualities.csv licenses/qt/LICENSES/LGPL-3.0-only.txt \
    fonts/ipagp.ttf licenses/ipafont/copyright.txt; do
    [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ -f "$menu/kermacf.lnk" ] || fail "no Start-menu entry (looked in $menu)"
wine_run reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry under HKCU"

# The installed programs start from another folder and use the table beside them.
version=$(cd /tmp && wine_run "$installed/kermacf-batch.exe" --version | tr -d '\r') ||
    fail "the installed kermacf-batch.exe --version ended with status $?"
case $version in
*"Programs\\kermacf\\Att_coeff2023.dat"*) ;;
*) fail "the installed batch tool does not use the table beside it: $version" ;;
esac
(cd /tmp && wine_run "$installed/kermacf-batch.exe" "$installed/examples/rqr_qualities.csv" |
    grep -q '^RQR 5,') || fail "the installed batch tool did not compute the RQR example"
gui=$(cd /tmp && wine_run "$installed/kermacf.exe" --version | tr -d '\r') ||
    fail "the installed kermacf.exe --version ended with status $?"
case $gui in
"kermacf "*) ;;
*) fail "the installed kermacf.exe --version printed: $gui" ;;
esac

wine_run "$installed/Uninstall.exe" /S || fail "the uninstaller ended with status $?"
wineserver -w # Uninstall.exe /S returns before its work is done
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | head -5 | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu folder"
if wine_run reg query "$key" >/dev/null 2>&1; then fail "the uninstall entry is still there"; fi
[ $status = 0 ] && echo "ok: $(basename "$setup") /S into %LOCALAPPDATA%\\Programs\\kermacf, started, uninstalled"
exit $status
