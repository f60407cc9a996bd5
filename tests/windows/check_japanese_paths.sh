#!/usr/bin/env bash
# Japanese folder and file names under wine, with a Western and with the Japanese code page
# (932, where the second byte of ソ is that of a backslash): the batch tool in 計算ソフト finds
# the coefficient file beside itself, reads a settings file under 山田\測定, takes --table with a
# Japanese name, and names a missing Japanese file in readable UTF-8.
#   check_japanese_paths.sh WINE_RUNNER BIN_DIR EXAMPLES_DIR LOCALE_DIR CODE_PAGE_PROGRAM
set -euo pipefail
wine_run=$1 bin=$2 examples=$3 locales=$4 code_page=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
program_dir="$scratch/計算ソフト"
user_dir="$scratch/山田/測定"
mkdir -p "$program_dir" "$user_dir" "$scratch/elsewhere"
cp "$bin/kermacf-batch.exe" "$bin/Att_coeff2023.dat" "$program_dir/"
cp "$examples/rqr_qualities.csv" "$user_dir/設定.csv"
cp "$bin/Att_coeff2023.dat" "$user_dir/係数.dat"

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
    [ $status = 0 ] && echo "ok ($lang): 計算ソフト, 山田\\測定\\設定.csv, --table 係数.dat, 無い.csv"
done
exit $status
