#!/usr/bin/env bash
# Each program and the installer carry the calculator's icon, a version information block
# (product kermacf, the version, a description in Japanese and in English, the MIT licence, no
# company) and an application manifest (the user's own rights, per-monitor DPI awareness, Windows
# 10/11), as Explorer, the Start menu and Properties > Details read them.
#   check_resources.sh WINE VERSION_INFO.exe ICON VERSION PROGRAM.exe...
# A program that is missing (the installer before cpack has made it) is named and skipped.
set -euo pipefail
wine=$1 version_info=$2 icon=$3 version=$4
shift 4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "FAIL: $(basename "$exe"): $*"; status=1; }
sizes() { icotool -l "$1" | sed 's/--index=[0-9]* //' | sort; }
# The 256-pixel picture of an icon file, as PNG.
large() {
    local index
    index=$(icotool -l "$1" | grep -n 'width=256' | head -1 | cut -d: -f1)
    icotool -x -i "${index:-0}" -o "$2" "$1" 2>/dev/null || : >"$2"
}

for exe in "$@"; do
    if [ ! -f "$exe" ]; then
        echo "skipped: $exe is not there"
        continue
    fi
    # The icon Explorer shows is the first icon group: the calculator's, at every size.
    group=$(wrestool -l -t14 "$exe" | head -1 | sed -n 's/.*--name=\([^ ]*\) .*/\1/p')
    if [ -z "$group" ]; then
        fail "no icon"
    else
        wrestool -x -t14 -n "$group" "$exe" >"$scratch/icon.ico"
        [ "$(sizes "$scratch/icon.ico")" = "$(sizes "$icon")" ] ||
            fail "its icon has the sizes $(sizes "$scratch/icon.ico" | tr '\n' ' ')"
        large "$scratch/icon.ico" "$scratch/got.png"
        large "$icon" "$scratch/want.png"
        cmp -s "$scratch/got.png" "$scratch/want.png" || fail "its 256-pixel icon is not the calculator's"
    fi

    # Version information, read by Windows' own calls; every language block.
    info=$("$wine" "$version_info" "$exe" | tr -d '\r') || { fail "no version information"; continue; }
    grep -qx "fixed FILEVERSION $version.0" <<<"$info" || fail "its file version is not $version.0"
    for language in $(cut -d' ' -f1 <<<"$info" | grep -v fixed | sort -u); do
        for line in "ProductName=kermacf" "ProductVersion=$version" "FileVersion=$version"; do
            grep -qx "$language $line" <<<"$info" || fail "$language lacks $line"
        done
        grep -q "^$language LegalCopyright=Copyright .*MIT" <<<"$info" || fail "$language names no MIT copyright"
        grep -q "^$language CompanyName=" <<<"$info" && fail "$language names a company"
        grep -q "^$language FileDescription=kermacf" <<<"$info" || fail "$language has no description"
    done
    # Both languages: the programs' one block lists both; the installer has one block each.
    all=$(for name in $(wrestool -l -t16 "$exe" | sed -n 's/.*--language=\([0-9]*\) .*/\1/p'); do
        wrestool -x --raw -t16 -L "$name" "$exe" | iconv -c -f UTF-16LE -t UTF-8 | tr -d '\0'
    done)
    grep -q 'FileDescription.*変換係数' <<<"$all" || fail "no Japanese description"
    grep -q 'FileDescription.*conversion factors' <<<"$all" || fail "no English description"

    manifest=$(wrestool -x --raw -t24 -n1 "$exe" | tr -d '\r')
    grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$manifest" || fail "the manifest asks for other rights than the user's own"
    grep -q '<dpiAwareness[^>]*>PerMonitorV2' <<<"$manifest" || fail "the manifest is not per-monitor DPI aware"
    grep -q 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' <<<"$manifest" ||
        fail "the manifest does not name Windows 10/11"
    [ $status = 0 ] && echo "ok: $(basename "$exe"): icon, version $version ($(grep FileDescription <<<"$info" | head -1 | cut -d= -f2-)), manifest"
done
exit $status
