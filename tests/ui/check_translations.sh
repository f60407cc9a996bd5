#!/usr/bin/env bash
# Every text the windows pass through the translation has its English in kermacf_en.ts: lupdate
# run over the sources into a copy of the committed file finds no text the file lacks, none
# without English, and nothing to drop.
#   check_translations.sh SOURCE_ROOT SCRATCH_FOLDER
set -euo pipefail
root=$1
scratch=$2
mkdir -p "$scratch"
ts=$root/src/ui/translations/kermacf_en.ts
cp "$ts" "$scratch/kermacf_en.ts"
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
"$lupdate" -silent -locations none -no-obsolete -source-language ja_JP -target-language en_GB \
    -tr-function-alias translate+=Tr -extensions cpp,h \
    "$root/src/ui" -ts "$scratch/kermacf_en.ts"
if ! cmp -s "$ts" "$scratch/kermacf_en.ts"; then
    echo "kermacf_en.ts is not up to date with the texts of src/ui; run src/ui/translations/update.sh" >&2
    echo "and write the English of every new text:" >&2
    diff "$ts" "$scratch/kermacf_en.ts" >&2 || true
    exit 1
fi
if grep -n 'type="unfinished"' "$ts" >&2; then
    echo "kermacf_en.ts: the texts above have no English yet" >&2
    exit 1
fi
echo "kermacf_en.ts: $(grep -c '<message>' "$ts") texts, each with its English"
