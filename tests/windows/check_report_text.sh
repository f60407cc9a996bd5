#!/usr/bin/env bash
# The PDFs the Windows edition writes are sound (qpdf --check) and carry their Japanese text as
# written: drawn in the page face it ships (IPA P Gothic, embedded), and read back by pdftotext
# without the Kangxi radicals, the compatibility ideographs or U+2027 that a face sharing those
# glyphs hands out.
#   check_report_text.sh [--fallback] WRITER.exe PDF TEXT...
# The PDF must be newer than the program that writes it (the window tests, run before this one);
# each TEXT must be found in it, blanks and line ends aside. With --fallback the page may draw
# characters that the page face lacks (𠮷) in another face too.
set -euo pipefail
# pdftotext writes UTF-8; grep -P reads code points only in a UTF-8 locale.
export LC_ALL=C.UTF-8
fallback=
if [ "${1:-}" = --fallback ]; then fallback=yes; shift; fi
writer=$1 pdf=$2
shift 2
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$pdf" ] || fail "$pdf was not written"
[ "$pdf" -nt "$writer" ] || fail "$pdf is older than $(basename "$writer"): the window tests did not write it"
fonts=$(pdffonts "$pdf" | tail -n +3 | awk '{ print $1 }' | sort -u | paste -sd ' ')
# The face's PDF name is IPAPGothic (FreeType) or IPAPGothicRegular (Windows' GDI).
if [ -n "$fallback" ]; then
    case " $fonts " in
    *" IPAPGothic "* | *" IPAPGothicRegular "*) ;;
    *) fail "$(basename "$pdf") is not drawn in the page face but in: $fonts" ;;
    esac
else
    case $fonts in
    IPAPGothic | IPAPGothicRegular) ;;
    *) fail "$(basename "$pdf") is drawn in: $fonts" ;;
    esac
fi
qpdf --check "$pdf" >/dev/null || fail "$(basename "$pdf") is not a sound PDF: $(qpdf --check "$pdf" 2>&1 | head -3)"
text=$(pdftotext "$pdf" - | tr -d ' \n\t')
# (A character of those ranges that is itself one of the TEXTs, 﨑 typed, is no misreading.)
wanted_all=$(printf '%s' "$*")
misread=$(printf '%s' "$text" | grep -o -P '[\x{2E80}-\x{2FDF}\x{2027}\x{F900}-\x{FAFF}]' | sort -u |
    while IFS= read -r c; do case $wanted_all in *"$c"*) ;; *) printf '%s' "$c" ;; esac; done || true)
[ -z "$misread" ] || fail "$(basename "$pdf") reads back with: $misread"
for wanted in "$@"; do
    squeezed=$(printf '%s' "$wanted" | tr -d ' ')
    case $text in
    *"$squeezed"*) ;;
    *) fail "$(basename "$pdf") does not read back: $wanted" ;;
    esac
done
echo "ok: $(basename "$pdf") in $fonts reads back: $*"
