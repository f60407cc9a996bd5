#!/usr/bin/env bash
# Installs a build tree into a staging prefix and starts the installed calculator offscreen from
# a working directory that holds no coefficient table:
#   - with its table in <prefix>/share/kermacf it must keep running (timeout ends it: status 124);
#   - --version, without any display, names that table with the digest sha256sum gives, and
#     --help answers too; the menu entry starts the program in that data folder;
#   - a damaged table or a FIFO in the working directory stops the start with a message naming
#     it, instead of the installed table being used in its place;
#   - with the table taken away it must end at once with a non-zero status and say which file.
# It also checks what the package documents itself with: the manual pages render with man
# without a warning, the documentation folder holds the copyright file, the changelog, the
# READMEs and the examples, the batch guide's RQR example gives what the guide shows when run from
# the installed files alone, and the desktop entry and the AppStream metadata validate.
# Usage: check_install.sh <build-dir> <project-version>
set -euo pipefail

build=${1:?usage: check_install.sh <build-dir> <project-version>}
project_version=${2:?usage: check_install.sh <build-dir> <project-version>}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=$stage/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
    echo "check_install: $*" >&2
    exit 1
}
app_id=org.kermacf.kermacf
doc=share/doc/kermacf
for file in bin/kermacf bin/kermacf-batch share/kermacf/Att_coeff2023.dat \
            share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
            share/icons/hicolor/32x32/apps/kermacf.png share/icons/hicolor/48x48/apps/kermacf.png \
            share/man/man1/kermacf.1.gz share/man/man1/kermacf-batch.1.gz \
            $doc/copyright $doc/changelog.gz $doc/README.md $doc/README.ja.md \
            $doc/docs/batch.md $doc/docs/validation.md $doc/docs/images/form1.png \
            $doc/examples/rqr_qualities.csv $doc/examples/department.csv; do
    [ -e "$prefix/$file" ] || fail "not installed: $file"
done

# The manual pages: rendered by man-db's own pipeline, any warning of groff or man fails.
command -v man >/dev/null || fail "man is needed to render the manual pages (Debian: man-db)"
for page in kermacf kermacf-batch; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" \
               2>&1 >"$stage/$page.txt") || fail "man could not render $page(1): $warnings"
    [ -z "$warnings" ] || fail "man warns about $page(1): $warnings"
    grep -q "^NAME" "$stage/$page.txt" || fail "$page(1) renders without a NAME section"
done

# Every option and column that kermacf-batch --help names is in its manual page.
for word in $("$prefix/bin/kermacf-batch" --help | grep -oE -- '--[a-z]+|\b[a-z]+(_[a-z0-9]+)+\b' | sort -u); do
    grep -qF -- "$word" "$stage/kermacf-batch.txt" || fail "kermacf-batch(1) does not mention $word"
done

# The copyright file is machine-readable (DEP-5), the changelog names this version.
head -n 1 "$prefix/$doc/copyright" | grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "the copyright file is not in the machine-readable format"
version=$("$prefix/bin/kermacf-batch" --version | head -n 1 | awk '{print $2}')
gzip -dc "$prefix/$doc/changelog.gz" | head -n 1 | grep -qF "kermacf ($version)" ||
    fail "the changelog does not start with version $version"

# The desktop entry and the AppStream metadata, where the validators are installed.
if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$prefix/share/applications/$app_id.desktop" 2>&1) ||
        fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml" \
        >"$stage/appstream.txt" 2>&1 || { cat "$stage/appstream.txt" >&2; fail "appstreamcli validate"; }
    grep -q "^[EWIP]:" "$stage/appstream.txt" && { cat "$stage/appstream.txt" >&2; fail "appstreamcli reports issues"; }
fi

mkdir "$stage/elsewhere"
cd "$stage/elsewhere"
export QT_QPA_PLATFORM=offscreen

# The batch guide's RQR example from the installed files alone: the output block that follows the
# command in the installed guide is what the installed tool writes for the installed example.
awk '/--digits 3 examples\/rqr_qualities.csv` writes/ { found = 1; next }
     found && /^```/ { if (inside) exit; inside = 1; next }
     inside { print }' "$prefix/$doc/docs/batch.md" >"$stage/rqr_expected.csv"
[ -s "$stage/rqr_expected.csv" ] || fail "the installed docs/batch.md shows no output of the RQR example"
"$prefix/bin/kermacf-batch" --digits 3 "$prefix/$doc/examples/rqr_qualities.csv" >"$stage/rqr.csv" ||
    fail "the RQR example did not compute from the installed files"
diff -u "$stage/rqr_expected.csv" "$stage/rqr.csv" >&2 ||
    fail "the RQR example does not give what docs/batch.md shows"

status=0
timeout 3 "$prefix/bin/kermacf" >"$stage/out.txt" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$stage/out.txt" >&2; fail "installed program ended with $status"; }

table=$prefix/share/kermacf/Att_coeff2023.dat
expected="kermacf $project_version
code path: baseline
coefficient file: $table
SHA-256: $(sha256sum "$table" | cut -d' ' -f1)"
version=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY KERMACF_CODE_PATH=baseline \
    "$prefix/bin/kermacf" --version) ||
    fail "--version ended with $?"
[ "$version" = "$expected" ] || fail "--version printed: $version"
env -u QT_QPA_PLATFORM -u DISPLAY "$prefix/bin/kermacf" --help | grep -q -- "--version" ||
    fail "--help does not name --version"
# An unknown argument is refused by name, its control bytes written out, never sent to the
# terminal as they are.
status=0
QT_QPA_PLATFORM=offscreen "$prefix/bin/kermacf" "$(printf 'x\033[2J')" >"$stage/out.txt" 2>&1 ||
    status=$?
[ "$status" -eq 2 ] || fail "an unknown argument ended with $status"
grep -qF "unknown argument 'x\x1B[2J'" "$stage/out.txt" && ! grep -q "$(printf '\033')" "$stage/out.txt" ||
    fail "the unknown argument is not quoted with its escape written out: $(cat -v "$stage/out.txt")"
grep -qx "Path=$prefix/share/kermacf" "$prefix/share/applications/$app_id.desktop" ||
    fail "the menu entry does not start the program in its data folder"

# A damaged copy in the working directory, then a FIFO there: neither is passed over.
head -c 1000 "$table" >Att_coeff2023.dat
status=0
timeout 10 "$prefix/bin/kermacf" >"$stage/out.txt" 2>&1 || status=$?
case "$status" in
0 | 124) fail "a damaged table in the working directory did not stop the start (status $status)" ;;
esac
grep -q "$stage/elsewhere/Att_coeff2023.dat" "$stage/out.txt" ||
    fail "the message does not name the damaged table"
rm Att_coeff2023.dat
mkfifo Att_coeff2023.dat
status=0
timeout 10 "$prefix/bin/kermacf" >"$stage/out.txt" 2>&1 || status=$?
case "$status" in
0 | 124) fail "a FIFO in the working directory did not stop the start (status $status)" ;;
esac
grep -q "$stage/elsewhere/Att_coeff2023.dat" "$stage/out.txt" && grep -q "FIFO" "$stage/out.txt" ||
    fail "the message does not name the FIFO as what stands in the table's place"
rm Att_coeff2023.dat

mv "$table" "$stage/table.dat"
status=0
timeout 10 "$prefix/bin/kermacf" >"$stage/out.txt" 2>&1 || status=$?
case "$status" in
0 | 124) fail "without its table the program did not end with an error (status $status)" ;;
esac
grep -q "Att_coeff2023.dat" "$stage/out.txt" || fail "the message does not name the table file"
grep -q "$prefix/share/kermacf" "$stage/out.txt" || fail "the message does not name the data folder"

echo "check_install: installed program starts from another directory and finds its table;" \
     "manual pages, documentation and desktop metadata check out"
