#!/usr/bin/env bash
# The notices the Windows edition ships: QT-NOTICE.txt names the Qt version linked in, the Debian
# source package and version it was built from, every option it was configured with and the
# changes made to its source (which the zip ships), and says that kermacf's own source is beside
# the zip and the installer; that source zip is there and holds the build scripts and changes; the notices name no download place (no address at all in kermacf's
# own texts; the Qt copyright file without its Source field).
#   check_notices.sh BUILD_DIR QT_NOTICE_DIR VERSION QT_VERSION
set -euo pipefail
build=$1 qt_notice=$2 version=$3 qt_version=$4
texts=$build/windows-text
status=0
fail() { echo "FAIL: $*"; status=1; }
notice=$(tr -d '\r' <"$texts/QT-NOTICE.txt")

package_version=$(head -1 "$qt_notice/source-package-version")
for piece in "Qt $qt_version libraries" "source package qt6-base, version $package_version" \
    "apt-get source qt6-base=$package_version" "kermacf-$version-source.zip" "LGPL-3.0-only"; do
    grep -qF -- "$piece" <<<"$notice" || fail "QT-NOTICE.txt lacks \"$piece\""
done
while read -r option; do
    grep -qxF -- "  $option" <<<"$notice" || fail "QT-NOTICE.txt does not list the option $option"
done <"$qt_notice/configure-options"
# An empty substitution leaves two spaces or an empty word behind.
grep -n '  libraries\|version  \|@' <<<"$notice" && fail "QT-NOTICE.txt has an unfilled field"

for text in QT-NOTICE.txt README.txt LICENSE.txt; do
    grep -n '://' "$texts/$text" && fail "$text names an address"
done
grep -n '^Source:' "$texts/qt-copyright.txt" && fail "the Qt copyright file keeps its Source field"

# Every change made to Qt's source ships with the notice, which says so, and is in the source zip.
patches=()
if [ -d "$qt_notice/patches" ]; then
    mapfile -t patches < <(cd "$qt_notice/patches" && ls -- *.patch)
fi
if [ ${#patches[@]} -gt 0 ]; then
    grep -qF 'with the changes in licenses\qt\patches' <<<"$notice" ||
        fail "QT-NOTICE.txt does not say that Qt's source was changed"
    zip=$build/kermacf-$version-windows-x64.zip
    for patch in "${patches[@]}"; do
        unzip -p "$zip" "kermacf-$version-windows-x64/licenses/qt/patches/$patch" 2>/dev/null |
            cmp -s - "$qt_notice/patches/$patch" || fail "$(basename "$zip") lacks licenses/qt/patches/$patch"
    done
fi

source_zip=$build/kermacf-$version-source.zip
if [ -f "$source_zip" ]; then
    listing=$(unzip -Z1 "$source_zip")
    for file in CMakeLists.txt build.sh packaging/windows/build-qt.sh packaging/windows/windows.cmake \
        src/app/main.cpp "${patches[@]/#/packaging/windows/qt-patches/}"; do
        grep -qxF "kermacf-$version/$file" <<<"$listing" || fail "the source zip lacks $file"
    done
else
    fail "no $(basename "$source_zip") beside the packages"
fi
[ $status = 0 ] && echo "ok: QT-NOTICE.txt names Qt $qt_version, qt6-base $package_version and its options; $(basename "$source_zip") is there"
exit $status
