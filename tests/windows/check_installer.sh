#!/usr/bin/env bash
# The per-user installer under wine.
# - Run silently (/S), it puts the programs, the coefficient file and the guide under
#   %LOCALAPPDATA%\Programs\kermacf, a Start-menu entry under its Japanese name and an uninstall
#   entry under HKCU with its size; the installed programs start and find the table beside
#   themselves.
# - While the installed kermacf-batch.exe runs, neither a silent upgrade nor a silent uninstall
#   (run as NSIS documents for its exit status: a copy with _?=FOLDER; the plain Uninstall.exe /S
#   hands its work to such a copy and returns 0 at once) changes anything, and both end with
#   status 2.
# - An upgrade that fails midway (a file held open by another program; a folder that cannot be
#   made) puts back every file of the installation it found and ends with status 2.
# - Interactively, in Japanese, on a virtual display: over the running program the installer asks
#   to close it (再試行 / キャンセル); キャンセル ends with nothing changed; 再試行 after the program
#   has ended upgrades. The uninstaller asks the same before anything else, and then uninstalls.
#   Screenshots of the pages and the questions go to SHOT_DIR.
# - The silent uninstaller removes all of it.
#   check_installer.sh WINDOWS_PACKAGING_DIR PREFIX BUILD_DIR HOLD_FILE.exe LOCALE_DIR SHOT_DIR
# Run it under xvfb-run (ctest does). Exit status 77 (a skip) when cpack has not made the
# installer yet.
set -euo pipefail
windows=$1 prefix=$2 build=$3 hold=$4 locales=$5 shots=$6
: "${DISPLAY:?run under xvfb-run}"
setup=$(ls "$build"/kermacf-*-windows-x64-setup.exe 2>/dev/null | head -1 || true)
if [ -z "$setup" ]; then
    echo "SKIP: no installer in $build (cpack makes it; ./build.sh windows runs cpack first)"
    exit 77
fi
version=$(basename "$setup" | sed 's/^kermacf-\(.*\)-windows-x64-setup\.exe$/\1/')
# No run may hang the test: each wine program ends within two minutes.
export KERMACF_WINE_TIMEOUT=120
wine_run() { "$windows/wine-run.sh" "$prefix" "$@"; }
# shellcheck source=/dev/null
. "$windows/wine-env.sh"
export WINEPREFIX=$prefix
scratch=$(mktemp -d)
mkdir -p "$shots"
cleanup() {
    exec 4>&- 5>&- 2>/dev/null || true
    "$windows/wine-server.sh" stop "$prefix"
    rm -rf "$scratch"
}
trap cleanup EXIT
"$windows/wine-prefix.sh" "$prefix"

status=0
fail() { echo "FAIL: $*"; status=1; }
unix_path() { winepath -u "$1" 2>/dev/null; }
local_app_data=$(unix_path "$(wine_run cmd /c echo %LOCALAPPDATA% | tr -d '\r')")
app_data=$(unix_path "$(wine_run cmd /c echo %APPDATA% | tr -d '\r')")
installed="$local_app_data/Programs/kermacf"
installed_windows=$(winepath -w "$installed" 2>/dev/null)
menu="$app_data/Microsoft/Windows/Start Menu/Programs/kermacf"
entry="kermacf 線量変換係数.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\kermacf'

# Every file and folder of the installation with its checksum, to compare before and after.
tree_state() {
    (cd "$installed" && find . | LC_ALL=C sort | while read -r path; do
        if [ -f "$path" ]; then sha256sum "$path"; else echo "folder $path"; fi
    done)
    ls "$menu"
    wine_run reg query "$key" 2>/dev/null | tr -d '\r' | sort
}

# The uninstaller as NSIS documents it for a caller that needs its exit status: a copy outside
# the folder, told the folder.
uninstall_copy() {
    cp "$installed/Uninstall.exe" "$scratch/Uninstall.exe"
    wine_run "$scratch/Uninstall.exe" "$@" "_?=$installed_windows"
}

# The installed batch tool running, reading a pipe that stays open until stop_program (programs
# started meanwhile in the background are given no copy of its end: 4>&-).
start_program() {
    mkfifo "$scratch/program-input"
    wine_run "$installed/kermacf-batch.exe" <"$scratch/program-input" >/dev/null 2>&1 &
    program=$!
    exec 4>"$scratch/program-input"
    for _ in $(seq 120); do
        pgrep -f 'Programs.kermacf.kermacf-batch\.exe' >/dev/null && break
        sleep 0.25
    done
    sleep 1
}
stop_program() {
    exec 4>&-
    wait "$program" || true
    rm -f "$scratch/program-input"
}

# A file of the installation held open by another program until release_file.
hold_file() {
    mkfifo "$scratch/hold-input"
    wine_run "$hold" "$1" <"$scratch/hold-input" >"$scratch/hold-output" 2>&1 &
    holder=$!
    exec 5>"$scratch/hold-input"
    for _ in $(seq 120); do
        grep -q held "$scratch/hold-output" 2>/dev/null && return 0
        sleep 0.25
    done
    fail "the file could not be held open: $(cat "$scratch/hold-output")"
}
release_file() {
    exec 5>&-
    wait "$holder" || true
    rm -f "$scratch/hold-input"
}

# An installer run that must end with status 2 and change nothing.
refused() {
    local what=$1 code=0
    shift
    "$@" || code=$?
    [ "$code" = 2 ] || fail "$what ended with status $code, not 2"
    [ "$(tree_state)" = "$before" ] || fail "$what changed the installation:
$(diff <(echo "$before") <(tree_state) | head -10)"
    [ ! -e "$installed/kermacf-previous-version" ] || fail "$what left kermacf-previous-version"
}

# A run before this one may have left an installation behind.
[ -x "$installed/Uninstall.exe" ] && uninstall_copy /S >/dev/null 2>&1
rm -rf "$installed" "$menu"

# --- A silent installation ---------------------------------------------------------------------
wine_run "$setup" /S || fail "the installer ended with status $?"
for file in kermacf.exe kermacf-batch.exe Att_coeff2023.dat README.txt LICENSE.txt QT-NOTICE.txt \
    Uninstall.exe examples/rqr_qualities.csv licenses/qt/LICENSES/LGPL-3.0-only.txt \
    fonts/ipagp.ttf licenses/ipafont/copyright.txt; do
    [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ -f "$menu/$entry" ] || fail "no Start-menu entry \"$entry\" (in $menu: $(ls "$menu" 2>&1))"
wine_run reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry under HKCU"
# The Apps list shows the size in KiB: at least the files installed, within 10 %.
size=$(wine_run reg query "$key" /v EstimatedSize 2>/dev/null | tr -d '\r' | awk '/EstimatedSize/ { print $3 }')
files_kib=$(find "$installed" -type f -not -name Uninstall.exe -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1024) }')
if [ -z "$size" ]; then
    fail "the uninstall entry has no EstimatedSize"
elif [ $((size)) -lt $((files_kib * 9 / 10)) ] || [ $((size)) -gt $((files_kib * 11 / 10)) ]; then
    fail "EstimatedSize is $((size)) KiB, the files $files_kib KiB"
fi

# The installed programs start from another folder and use the table beside them.
version_text=$(cd "$scratch" && wine_run "$installed/kermacf-batch.exe" --version | tr -d '\r') ||
    fail "the installed kermacf-batch.exe --version ended with status $?"
case $version_text in
*"Programs\\kermacf\\Att_coeff2023.dat"*) ;;
*) fail "the installed batch tool does not use the table beside it: $version_text" ;;
esac
(cd "$scratch" && wine_run "$installed/kermacf-batch.exe" "$installed/examples/rqr_qualities.csv" |
    grep -q '^RQR 5,') || fail "the installed batch tool did not compute the RQR example"
gui=$(cd "$scratch" && wine_run "$installed/kermacf.exe" --version | tr -d '\r') ||
    fail "the installed kermacf.exe --version ended with status $?"
case $gui in
"kermacf "*) ;;
*) fail "the installed kermacf.exe --version printed: $gui" ;;
esac

# The installation stands for an earlier version from here on: two of its files differ from the
# new ones, so that a put-back can be told from a new write.
echo "earlier version" >>"$installed/README.txt"
echo "earlier version" >>"$installed/licenses/qt/copyright.txt"
before=$(tree_state)

# --- Silent, over the running program ----------------------------------------------------------
start_program
refused "the silent upgrade over the running program" wine_run "$setup" /S
refused "the silent uninstaller over the running program" uninstall_copy /S
# The plain form returns 0 at once; its copy must still leave everything as it was.
wine_run "$installed/Uninstall.exe" /S || fail "Uninstall.exe /S could not start its copy"
sleep 5
[ "$(tree_state)" = "$before" ] || fail "Uninstall.exe /S over the running program changed the installation"
stop_program

# --- An upgrade that fails midway --------------------------------------------------------------
# A file set aside after both programs cannot be renamed.
hold_file "$installed_windows\\licenses\\qt\\copyright.txt"
refused "the upgrade with an open file" wine_run "$setup" /S
release_file
# A folder of the new version cannot be made (a file of that name stands there), after both
# programs have been replaced.
mv "$installed/licenses/qt" "$scratch/qt"
echo "not a folder" >"$installed/licenses/qt"
before=$(tree_state)
refused "the upgrade that cannot write its files" wine_run "$setup" /S
rm "$installed/licenses/qt"
mv "$scratch/qt" "$installed/licenses/qt"
before=$(tree_state)

# --- Interactive, in Japanese, on the virtual display ------------------------------------------
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    mkdir -p "$locales"
    [ -d "$locales/ja_JP.UTF-8" ] || localedef -i ja_JP -f UTF-8 "$locales/ja_JP.UTF-8" 2>/dev/null ||
        [ -d "$locales/ja_JP.UTF-8" ] || { echo "FAIL: cannot build the ja_JP.UTF-8 locale"; exit 1; }
    export LOCPATH=$locales
fi

# The visible top-level windows whose title starts with the given text.
windows_titled() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1" 2>/dev/null); do
        echo "$id"
    done
}
# Waits up to SECONDS for COUNT such windows; prints the newest.
await_windows() {
    local title=$1 count=$2 seconds=$3 found
    for _ in $(seq "$((seconds * 4))"); do
        found=$(windows_titled "$title")
        if [ "$(wc -w <<<"$found")" -ge "$count" ]; then
            tail -1 <<<"$found"
            return 0
        fi
        sleep 0.25
    done
    return 1
}
snap() {
    local x y w h
    read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 }
        /Absolute upper-left Y:/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { print x, y, w, h }')
    case $2 in
    /*) import -window root -crop "${w}x${h}+${x}+${y}" +repage "$2" ;;
    *) import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shots/$2" ;;
    esac
}
picture() {
    snap "$1" "$scratch/picture.png" 2>/dev/null && md5sum <"$scratch/picture.png"
}
# A key pressed in a window, as the keyboard would (wine ignores keys sent to a window), until the
# window shows something else or goes: a busy machine may take its time to take the focus or to
# draw the next page.
press() {
    local before
    before=$(picture "$1")
    for _ in 1 2 3; do
        xdotool windowfocus "$1" 2>/dev/null || return 0
        sleep 0.3
        xdotool key "$2"
        for _ in $(seq 40); do
            sleep 0.25
            if [ "$(xwininfo -id "$1" 2>/dev/null | awk '/Map State:/ { print $3 }')" != IsViewable ] ||
                [ "$(picture "$1")" != "$before" ]; then
                sleep 1 # the rest of the page
                return 0
            fi
        done
    done
    echo "the window did not answer the key $2"
}

# Waits up to 60 s for a window to stop changing (a page fully drawn, a progress bar at its end).
await_still() {
    local last now
    last=$(picture "$1")
    for _ in $(seq 60); do
        sleep 1
        now=$(picture "$1")
        [ "$now" = "$last" ] && return 0
        last=$now
    done
}
# Waits up to 120 s for a condition on the installed files.
await_files() {
    for _ in $(seq 240); do
        eval "$1" && return 0
        sleep 0.5
    done
    return 1
}

setup_title="kermacf $version セットアップ"
# Starts the installer with a window; main_window is its window once it shows.
start_interactive_setup() {
    LC_ALL=ja_JP.UTF-8 wine_run "$setup" >/dev/null 2>&1 4>&- 5>&- &
    setup_run=$!
    if main=$(await_windows "$setup_title" 1 60); then
        sleep 2
        return 0
    fi
    fail "the installer's window did not appear"
    kill "$setup_run" 2>/dev/null || true
    return 1
}

start_program
if start_interactive_setup; then
    await_still "$main"
    snap "$main" installer-welcome.png
    press "$main" Return # 次へ
    await_still "$main"
    snap "$main" installer-licence.png
    press "$main" Return # 同意する
    await_still "$main"
    snap "$main" installer-folder.png
    press "$main" Return # インストール: the program is running
    if box=$(await_windows "$setup_title" 2 20); then
        await_still "$box"
        snap "$box" installer-running.png
        press "$box" Return # 再試行, while it still runs: asked again
        box=$(await_windows "$setup_title" 2 10) || fail "再試行 over the running program did not ask again"
        code=0
        press "$box" Escape # キャンセル
        wait "$setup_run" || code=$?
        [ "$code" = 2 ] || fail "キャンセル ended the installer with status $code, not 2"
        [ "$(tree_state)" = "$before" ] || fail "キャンセル changed the installation"
    else
        fail "the installer did not ask to close the running program"
        kill "$setup_run" 2>/dev/null || true
    fi
fi

# 再試行 once the program has ended: the upgrade goes ahead.
if start_interactive_setup; then
    for _ in 1 2 3; do # 次へ, 同意する, インストール
        await_still "$main"
        press "$main" Return
    done
    if box=$(await_windows "$setup_title" 2 20); then
        stop_program
        press "$box" Return # 再試行
        # The new files written and the previous ones gone: the finish page comes next.
        await_files '[ -f "$menu/$entry" ] && [ ! -e "$installed/kermacf-previous-version" ]' ||
            fail "the interactive upgrade did not finish its files"
        await_still "$main"
        snap "$main" installer-finish.png
        press "$main" Return # 完了, which starts the calculator
        code=0
        wait "$setup_run" || code=$?
        [ "$code" = 0 ] || fail "the interactive upgrade ended with status $code"
        grep -q "earlier version" "$installed/README.txt" && fail "the interactive upgrade kept the earlier README.txt"
        # The calculator the finish page started, ended with its Exit button.
        if calculator=$(await_windows " Air kerma to absorbed dose" 1 60); then
            sleep 2
            xdotool mousemove --window "$calculator" 956 372 click 1
            sleep 3
        else
            fail "the finish page did not start the calculator"
        fi
    else
        fail "the installer did not ask to close the running program"
        stop_program
    fi
fi
[ -f "$menu/$entry" ] || fail "no Start-menu entry after the interactive upgrade"
before=$(tree_state)

# The uninstaller asks before anything else while the program runs; then it uninstalls.
uninstall_title="kermacf $version アンインストール"
start_program
cp "$installed/Uninstall.exe" "$scratch/Uninstall.exe"
LC_ALL=ja_JP.UTF-8 wine_run "$scratch/Uninstall.exe" "_?=$installed_windows" >/dev/null 2>&1 4>&- 5>&- &
uninstall_run=$!
if box=$(await_windows "$uninstall_title" 1 60); then
    sleep 1
    snap "$box" uninstaller-running.png
    code=0
    press "$box" Escape # キャンセル
    wait "$uninstall_run" || code=$?
    [ "$code" = 2 ] || fail "キャンセル ended the uninstaller with status $code, not 2"
    [ "$(tree_state)" = "$before" ] || fail "the uninstaller's キャンセル changed the installation"
else
    fail "the uninstaller did not ask to close the running program"
    kill "$uninstall_run" 2>/dev/null || true
fi
stop_program
LC_ALL=ja_JP.UTF-8 wine_run "$scratch/Uninstall.exe" "_?=$installed_windows" >/dev/null 2>&1 4>&- 5>&- &
uninstall_run=$!
if main=$(await_windows "$uninstall_title" 1 60); then
    sleep 1
    snap "$main" uninstaller-confirm.png
    press "$main" Return # アンインストール
    await_files '[ ! -e "$installed/kermacf.exe" ] && [ ! -e "$menu" ]' ||
        fail "the interactive uninstall did not remove the files"
    await_still "$main"
    press "$main" Return # 閉じる
    code=0
    wait "$uninstall_run" || code=$?
    [ "$code" = 0 ] || fail "the interactive uninstall ended with status $code"
else
    fail "the uninstaller's window did not appear"
    kill "$uninstall_run" 2>/dev/null || true
fi
[ ! -e "$installed/kermacf.exe" ] || fail "the interactive uninstall left kermacf.exe"
[ ! -e "$menu" ] || fail "the interactive uninstall left the Start-menu folder"

# --- A silent installation and uninstallation --------------------------------------------------
wine_run "$setup" /S || fail "the installer ended with status $?"
uninstall_copy /S || fail "the uninstaller ended with status $?"
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | head -5 | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu folder"
if wine_run reg query "$key" >/dev/null 2>&1; then fail "the uninstall entry is still there"; fi

# --- A silent uninstallation while an example is open in a spreadsheet ------------------------
wine_run "$setup" /S || fail "the installer ended with status $?"
hold_file "$installed_windows\\examples\\department.csv"
code=0
uninstall_copy /S >/dev/null 2>&1 || code=$?
[ "$code" = 2 ] || fail "the silent uninstaller with an open example ended with status $code, not 2"
[ ! -e "$installed/kermacf.exe" ] || fail "the uninstaller with an open example left kermacf.exe"
[ -e "$installed/examples/department.csv" ] || fail "the open example is gone"
[ -e "$installed/Uninstall.exe" ] || fail "the uninstaller with an open example removed itself"
wine_run reg query "$key" >/dev/null 2>&1 || fail "the uninstaller with an open example removed the uninstall entry"
release_file
uninstall_copy /S || fail "the uninstaller after the example was closed ended with status $?"
[ ! -e "$installed" ] || fail "the second uninstall left $(find "$installed" | head -5 | tr '\n' ' ')"
if wine_run reg query "$key" >/dev/null 2>&1; then fail "the uninstall entry is still there"; fi
[ $status = 0 ] && echo "ok: $(basename "$setup"): silent and interactive install, upgrade and uninstall; refused over the running program; put back after a failed upgrade; an open example reported"
exit $status
