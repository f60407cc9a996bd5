#!/usr/bin/env bash
# The system's words in a message of the batch tool, under the Western and the Japanese code page:
# with the results file held open as a spreadsheet holds it, --output cannot replace it, and the
# reason comes as one line of UTF-8 (the system's message in the user's language), not as the
# ANSI code page's bytes with a line break inside the message.
#   check_system_messages.sh WINE_RUNNER BIN_DIR HOLD_FILE_PROGRAM LOCALE_DIR CODE_PAGE_PROGRAM
set -euo pipefail
wine_run=$1 bin=$2 hold=$3 locales=$4 code_page=$5
scratch=$(mktemp -d)
holder=
trap '[ -z "$holder" ] || { exec 5>&-; wait "$holder" || true; }; rm -rf "$scratch"' EXIT
printf '%s\n' 'room,target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,tube_voltage_kv,rectification' \
    'A,12,2.5,1,0,75,1' >"$scratch/settings.csv"
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    mkdir -p "$locales"
    [ -d "$locales/ja_JP.UTF-8" ] || localedef -i ja_JP -f UTF-8 "$locales/ja_JP.UTF-8" 2>/dev/null ||
        [ -d "$locales/ja_JP.UTF-8" ] || { echo "FAIL: cannot build the ja_JP.UTF-8 locale"; exit 1; }
    export LOCPATH=$locales
fi
status=0
fail() { echo "FAIL ($1): $2"; status=1; }
for lang in C.UTF-8 ja_JP.UTF-8; do
    if [ "$lang" = ja_JP.UTF-8 ]; then
        codepage=$(LC_ALL=$lang "$wine_run" "$code_page" | tr -dc '0-9')
        [ "$codepage" = 932 ] || fail "$lang" "wine did not take the Japanese code page (got '$codepage')"
    fi
    echo earlier >"$scratch/results.csv"
    rm -f "$scratch/hold-input" "$scratch/hold-output"
    mkfifo "$scratch/hold-input"
    LC_ALL=$lang "$wine_run" "$hold" "$scratch/results.csv" <"$scratch/hold-input" >"$scratch/hold-output" 2>&1 &
    holder=$!
    exec 5>"$scratch/hold-input"
    for _ in $(seq 120); do
        grep -q held "$scratch/hold-output" 2>/dev/null && break
        sleep 0.25
    done
    grep -q held "$scratch/hold-output" || fail "$lang" "the file could not be held open: $(cat "$scratch/hold-output")"
    run=0
    LC_ALL=$lang "$wine_run" "$bin/kermacf-batch.exe" -o "$scratch/results.csv" "$scratch/settings.csv" \
        >/dev/null 2>"$scratch/err" || run=$?
    exec 5>&-
    wait "$holder" || true
    holder=
    grep -v '^wine-run:' "$scratch/err" >"$scratch/message" || true
    message=$(cat "$scratch/message")
    [ "$run" = 2 ] || fail "$lang" "exit status $run, not 2: $message"
    [ "$(cat "$scratch/results.csv")" = earlier ] || fail "$lang" "the held file was changed"
    iconv -f UTF-8 -t UTF-8 "$scratch/message" >/dev/null 2>&1 || fail "$lang" "the message is not UTF-8: $(od -c "$scratch/message" | head -5)"
    [ "$(wc -l <"$scratch/message")" = 1 ] || fail "$lang" "the message is not one line: $message"
    case $message in
    *"cannot put the results in place of "*"; an earlier file of that name is left as it was") ;;
    # In Japanese where wine's user interface language is Japanese.
    *"の場所に置けません (その名前の前のファイルはそのまま残っています): "*) ;;
    *) fail "$lang" "unexpected message: $message" ;;
    esac
    echo "$lang: $message"
done
[ "$status" = 0 ] && echo "ok: the system's reason is one line of UTF-8 under both code pages"
exit "$status"
