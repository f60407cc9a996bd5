#!/usr/bin/env bash
# Brings the English translation's source up to date with the texts of the windows: every text
# that goes through QCoreApplication::translate, tr(), Tr() or QT_TRANSLATE_NOOP in src/ui gets
# an entry in kermacf_en.ts (new ones unfinished, until their English is written there); texts
# no longer in the code are dropped. Needs lupdate (Debian's qt6-l10n-tools).
#   src/ui/translations/update.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
"$lupdate" -silent -locations none -no-obsolete -source-language ja_JP -target-language en_GB \
    -tr-function-alias translate+=Tr -extensions cpp,h \
    "$here/.." -ts "$here/kermacf_en.ts"
