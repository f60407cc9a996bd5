#!/usr/bin/env bash
# Japanese folder and file names under wine, with a Western and with the Japanese code page
# (932, where the second byte of ソ is that of a backslash): the batch tool in 計算ソフト finds
# the coefficient file beside itself, reads a settings file under 山田\測定, takes --table with a
# Japanese name, and names a missing Japanese file in readable UTF-8. A Shift-JIS copy of the
# settings (as Japanese Excel saves CSV) and a UTF-16 one give the UTF-8 file's results, labels
# intact, and --output writes 結果.csv whole. Both programs' --version, written to a console
# (wine's, on a terminal made by script), shows the folder 計算ソフト as itself. Without the
# table, the program in its own folder lists that folder once, and a copy where Explorer starts
# a program inside a zip asks for the zip to be extracted; neither --help names a Linux folder.
#   check_japanese_paths.sh WINE_RUNNER BIN_DIR EXAMPLES_DIR LOCALE_DIR CODE_PAGE_PROGRAM
set -euo pipefail
wine_run=$1 bin=$2 examples=$3 locales=$4 code_page=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
program_dir="$scratch/計算ソフト"
user_dir="$scratch/山田/測定"
lone_dir="$scratch/表なし"
# Where Explorer starts a program double-clicked inside a zip: a copy of it alone.
zip_dir="$scratch/Temp1_kermacf-windows-x64.zip/kermacf"
mkdir -p "$program_dir" "$user_dir" "$lone_dir" "$zip_dir" "$scratch/elsewhere"
cp "$bin/kermacf.exe" "$bin/kermacf-batch.exe" "$bin/Att_coeff2023.dat" "$program_dir/"
cp "$bin/kermacf-batch.exe" "$lone_dir/"
cp "$bin/kermacf-batch.exe" "$zip_dir/"
cp "$examples/rqr_qualities.csv" "$user_dir/設定.csv"
cp "$bin/Att_coeff2023.dat" "$user_dir/係数.dat"
# Settings with a Japanese label, in UTF-8, in Shift-JIS and in UTF-16 with its byte order mark.
printf '%s\n' '部屋,target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,tube_voltage_kv,rectification' \
    '第1撮影室,12,2.5,1,0,75,1' 'ソフト,12,2.5,1,0,80,1' >"$user_dir/部屋.csv"
iconv -f UTF-8 -t CP932 "$user_dir/部屋.csv" >"$user_dir/部屋-sjis.csv"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$user_dir/部屋.csv"; } >"$user_dir/部屋-utf16.csv"

# The reference: the program in the build tree, on the example under its own name.
"$wine_run" "$bin/kermacf-batch.exe" "$examples/rqr_qualities.csv" >"$scratch/reference.csv"
[ -s "$scratch/reference.csv" ] || { echo "FAIL: the reference run wrote nothing"; exit 1; }

# A Japanese locale for wine to take its code page from, built here when the system has none.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    mkdir -p "$locales"
    [ -d "$locales/ja_JP.UTF-8" ] || localedef -i ja_JP -f UTF-8 "$locales/ja_JP.UTF-8" 2>/dev/null ||
        [ -d "$locales/ja_JP.UTF-8" ] || { echo "FAIL: cannot build the ja_JP.UTF-8 locale"; exit 1; }
    export LOCPATH=$locales
fi

status=0
fail() { echo "FAIL ($1): $2"; status=1; }
# The help of both programs describes the Windows edition: no Linux data folder or menu entry.
for program in kermacf kermacf-batch; do
    "$wine_run" "$bin/$program.exe" --help >"$scratch/help.txt" 2>&1 || true
    grep -q -- '--version' "$scratch/help.txt" && ! grep -qi 'share/kermacf\|menu entry' "$scratch/help.txt" ||
        fail windows "$program.exe --help describes another system: $(head -c 300 "$scratch/help.txt")"
done
for lang in C.UTF-8 ja_JP.UTF-8; do
    cd "$scratch/elsewhere"
    if [ "$lang" = ja_JP.UTF-8 ]; then
        codepage=$(LC_ALL=$lang "$wine_run" "$code_page" | tr -dc '0-9')
        [ "$codepage" = 932 ] || fail "$lang" "wine did not take the Japanese code page (got '$codepage')"
    fi
    LC_ALL=$lang "$wine_run" "$program_dir/kermacf-batch.exe" "$user_dir/設定.csv" \
        >"$scratch/beside.csv" 2>"$scratch/beside.err" || true
    cmp -s "$scratch/reference.csv" "$scratch/beside.csv" ||
        fail "$lang" "the table beside the program in 計算ソフト: $(head -c 300 "$scratch/beside.err")"
    LC_ALL=$lang "$wine_run" "$bin/kermacf-batch.exe" --table "$user_dir/係数.dat" \
        "$user_dir/設定.csv" >"$scratch/table.csv" 2>"$scratch/table.err" || true
    cmp -s "$scratch/reference.csv" "$scratch/table.csv" ||
        fail "$lang" "--table 係数.dat: $(head -c 300 "$scratch/table.err")"
    code=0
    LC_ALL=$lang "$wine_run" "$bin/kermacf-batch.exe" "$user_dir/無い.csv" \
        >/dev/null 2>"$scratch/missing.err" || code=$?
    [ "$code" = 2 ] || fail "$lang" "a missing settings file gave exit status $code, not 2"
    grep -q "無い.csv" "$scratch/missing.err" ||
        fail "$lang" "the message does not name 無い.csv: $(cat "$scratch/missing.err")"
    LC_ALL=$lang "$wine_run" "$bin/kermacf-batch.exe" "$user_dir/部屋.csv" >"$scratch/rooms.csv" ||
        fail "$lang" "the UTF-8 settings with a Japanese label did not compute"
    grep -q '^第1撮影室,12' "$scratch/rooms.csv" || fail "$lang" "the label is not in the output"
    for copy in 部屋-sjis 部屋-utf16; do
        LC_ALL=$lang "$wine_run" "$bin/kermacf-batch.exe" "$user_dir/$copy.csv" \
            >"$scratch/copy.csv" 2>"$scratch/copy.err" || true
        cmp -s "$scratch/rooms.csv" "$scratch/copy.csv" ||
            fail "$lang" "$copy.csv does not give the UTF-8 file's output: $(head -c 300 "$scratch/copy.err")"
    done
    LC_ALL=$lang "$wine_run" "$bin/kermacf-batch.exe" "$user_dir/部屋-sjis.csv" \
        >/dev/null 2>"$scratch/sjis.err" || true
    # In the language of the messages: Japanese where wine's user interface language is.
    grep -Eq 'read as Shift-JIS \(CP932\)|を Shift-JIS \(CP932\) として読みました' "$scratch/sjis.err" ||
        fail "$lang" "the Shift-JIS file was not said to be read as such: $(cat "$scratch/sjis.err")"
    rm -f "$user_dir/結果.csv"
    LC_ALL=$lang "$wine_run" "$bin/kermacf-batch.exe" "$user_dir/部屋-sjis.csv" -o "$user_dir/結果.csv" \
        >"$scratch/output.out" 2>/dev/null || true
    cmp -s "$scratch/rooms.csv" "$user_dir/結果.csv" && [ ! -s "$scratch/output.out" ] ||
        fail "$lang" "-o 結果.csv does not hold the results alone"
    [ "$(ls "$user_dir" | grep -c partial)" = 0 ] || fail "$lang" "a temporary file was left behind"
    # A console, not a file: the text goes to it in wide characters, whatever its code page.
    for program in kermacf kermacf-batch; do
        LC_ALL=$lang script -qec "$(printf '%q ' "$wine_run" "$program_dir/$program.exe" --version)" \
            /dev/null </dev/null >"$scratch/console.txt" 2>&1 || true
        grep -q '計算ソフト\\Att_coeff2023.dat' "$scratch/console.txt" ||
            fail "$lang" "$program.exe --version in a console: $(tr -d '\033' <"$scratch/console.txt" | head -c 300)"
    done
    # Started in its own folder without the table: that folder listed once, no Linux data folder.
    code=0
    (cd "$lone_dir" && LC_ALL=$lang "$wine_run" "$lone_dir/kermacf-batch.exe" "$user_dir/設定.csv" \
        >/dev/null 2>"$scratch/lone.err") || code=$?
    [ "$code" = 2 ] && [ "$(grep -o 'Att_coeff2023.dat' "$scratch/lone.err" | wc -l)" = 2 ] &&
        ! grep -q share "$scratch/lone.err" ||
        fail "$lang" "the places searched from the program's own folder: $(cat "$scratch/lone.err")"
    code=0
    (cd "$zip_dir" && LC_ALL=$lang "$wine_run" "$zip_dir/kermacf-batch.exe" "$user_dir/設定.csv" \
        >/dev/null 2>"$scratch/zip.err") || code=$?
    [ "$code" = 2 ] &&
        grep -Eq 'started from inside a zip file: extract the whole zip|zip 全体をフォルダに展開してから' "$scratch/zip.err" &&
        ! grep -q 'zip' "$scratch/lone.err" ||
        fail "$lang" "started inside a zip: $(cat "$scratch/zip.err")"
    [ $status = 0 ] && echo "ok ($lang): 計算ソフト, 山田\\測定\\設定.csv, --table 係数.dat, 無い.csv, Shift-JIS, UTF-16, -o 結果.csv, --version in a console, each place once, inside a zip"
done
exit $status
