#!/usr/bin/env bash
# The real kermacf.exe under wine on a virtual X display: started from another working folder out
# of a Japanese-named program folder, it finds the coefficient file beside itself; the main
# window has its title and its 1068 x 488 client area; the calculate button fills in the three
# factors; the reference button opens the reference window; the About box opens from the
# right-click menu with Qt's own about box one click away; Exit ends the program. Screenshots of
# both windows go to SHOT_DIR.
#   check_calculator_gui.sh WINDOWS_PACKAGING_DIR PREFIX BIN_DIR SHOT_DIR
# Run it under xvfb-run (ctest does). The prefix is its own, and its wine server ends with the
# test, so that no wine process stays tied to a display that is gone.
set -euo pipefail
windows=$1 prefix=$2 bin=$3 shots=$4
: "${DISPLAY:?run under xvfb-run}"
wine_run() { "$windows/wine-run.sh" "$prefix" "$@"; }
mkdir -p "$shots"
scratch=$(mktemp -d)
program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    "$windows/wine-server.sh" stop "$prefix"
    rm -rf "$scratch"
}
trap cleanup EXIT
program_dir="$scratch/計算ソフト"
mkdir -p "$program_dir" "$scratch/elsewhere"
cp "$bin/kermacf.exe" "$bin/Att_coeff2023.dat" "$program_dir/"

status=0
fail() { echo "FAIL: $*"; status=1; }

# A window by its exact title, waiting up to the given seconds; prints its X id.
window_named() {
    local title=$1 seconds=$2 id
    for _ in $(seq "$((seconds * 4))"); do
        for id in $(xdotool search --name "$title" 2>/dev/null); do
            if [ "$(xdotool getwindowname "$id")" = "$title" ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.25
    done
    return 1
}

# The newest shown window of an exact title, waiting up to the given seconds (a box shown again
# is a new window; the old one stays, hidden).
shown_window() {
    local id
    for _ in $(seq "$(($2 * 4))"); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1)
        [ -n "$id" ] && echo "$id" && return 0
        sleep 0.25
    done
    return 1
}

# A picture of a window's client area, cut from the screen (wine's X window itself may read back
# black): snap WINDOW FILE [WxH+X+Y within the window].
snap() {
    local id=$1 file=$2 part=${3:-}
    local x y w h
    read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X:/ { x = $4 }
        /Absolute upper-left Y:/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { print x, y, w, h }')
    if [ -n "$part" ]; then
        local pw ph px py
        IFS='x+' read -r pw ph px py <<<"$part"
        w=$pw h=$ph x=$((x + px)) y=$((y + py))
    fi
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$file"
}

# Whether a rectangle of the window (in its client pixels) holds any dark pixel: drawn text.
has_text() {
    snap "$1" "$scratch/crop.png" "$2"
    [ "$(convert "$scratch/crop.png" -colorspace Gray -format '%[fx:minima<0.5]' info:)" = 1 ]
}

click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

(cd "$scratch/elsewhere" && wine_run "$program_dir/kermacf.exe") >"$scratch/program.log" 2>&1 &
program=$!

title=" Air kerma to absorbed dose of materials Conversion factor"
if ! main=$(window_named "$title" 60); then
    cat "$scratch/program.log"
    echo "FAIL: the main window did not appear within 60 s"
    exit 1
fi
sleep 2 # the first paint
size=$(xwininfo -id "$main" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "$size" = 1068x488 ] || fail "the main window's client area is $size, not 1068x488"

# The water factor's box (Label68) is empty before the calculation and holds a number after it.
water_box=113x25+884+220
has_text "$main" "$water_box" && fail "the water factor is shown before any calculation"
click "$main" 456 272 # Command2, "この条件で計算する"
sleep 2
has_text "$main" "$water_box" || fail "the calculate button left the water factor empty"
snap "$main" "$shots/windows-form1.png"

click "$main" 732 372 # Command3, "参考 (従来法) データ"
if reference=$(window_named "参考データ" 20); then
    sleep 2
    snap "$reference" "$shots/windows-form4.png"
    # The half-value layer (Label6) is filled in.
    has_text "$reference" 97x17+292+92 || fail "the reference window shows no half-value layer"
else
    fail "the reference window did not open"
fi

click "$main" 956 372 # Command1, "Exit"
ended=no
for _ in $(seq 120); do
    if ! kill -0 "$program" 2>/dev/null; then
        ended=yes
        break
    fi
    sleep 0.25
done
if [ $ended = yes ]; then
    wait "$program" || fail "the program ended with status $? after Exit"
    program=
else
    fail "Exit did not end the program within 30 s"
fi
# Started again: the About box, the last entry of the right-click menu, and Qt's own about box
# one click away from it; closing that brings the About box back. The program is ended with the
# test.
(cd "$scratch/elsewhere" && wine_run "$program_dir/kermacf.exe") >"$scratch/program.log" 2>&1 &
program=$!
if main=$(window_named "$title" 60); then
    sleep 2
    xdotool mousemove --window "$main" 300 420 click 3
    sleep 1
    xdotool key Up Return
    if about=$(shown_window "バージョン情報" 20); then
        sleep 1
        snap "$about" "$shots/windows-about.png"
        read -r about_w about_h < <(xwininfo -id "$about" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 }
            END { print w, h }')
        click "$about" $((about_w - 45)) $((about_h - 20)) # "Qt について"
        if qt_box=$(shown_window "Qt について" 20); then
            sleep 1
            xdotool windowfocus "$qt_box" 2>/dev/null
            xdotool key Return
            shown_window "バージョン情報" 20 >/dev/null || fail "the About box did not come back after Qt's"
        else
            fail "the About box's \"Qt について\" button did not open Qt's about box"
        fi
    else
        fail "the right-click menu did not open the About box"
    fi
else
    fail "the calculator did not start a second time"
fi
[ $status = 0 ] && echo "ok: 計算ソフト\\kermacf.exe started, $size, factors shown, reference window, Exit; About box and Qt's about box"
exit $status
