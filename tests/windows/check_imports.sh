#!/usr/bin/env bash
# Both programs are self-contained: every DLL they import is one of Windows' own (one that wine
# also provides as a system DLL, or an API set), never the C++, gcc or thread runtime of mingw-w64 nor Qt.
#   check_imports.sh PROGRAM.exe...
set -euo pipefail
system_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
status=0
for exe in "$@"; do
    dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }')
    [ -n "$dlls" ] || { echo "FAIL: $exe lists no imports"; status=1; }
    for dll in $dlls; do
        lower=$(printf '%s' "$dll" | tr 'A-Z' 'a-z')
        case $lower in
        libstdc++* | libgcc* | libwinpthread* | qt6*)
            echo "FAIL: $(basename "$exe") imports $dll, which Windows does not have"
            status=1 ;;
        api-ms-win-*) ;; # API sets: names of Windows' own libraries (Windows 8 and later)
        *)
            if [ ! -f "$system_dlls/$lower" ]; then
                echo "FAIL: $(basename "$exe") imports $dll, not a Windows system DLL"
                status=1
            fi ;;
        esac
    done
    echo "$(basename "$exe"): imports" $dlls
done
exit $status
