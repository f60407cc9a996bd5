#!/usr/bin/env bash
# Set-up, build and start in one step on Debian 12.
#   ./build.sh run      build the calculator and start it
#   ./build.sh test     build everything and run every test headless
#   ./build.sh package  build the Debian package build/package/kermacf_VERSION_amd64.deb
#   ./build.sh windows  the Windows edition (both programs, a zip and an installer) cross-built
#                       into build/windows and tested under wine
# Each installs the Debian packages it needs when they are missing (apt-get; sudo when not root)
# and downloads nothing else.
set -euo pipefail
cd "$(dirname "$0")"
command=${1:-}

# need_packages PKG...: installs the Debian packages that are missing, or says what to do.
. tools/need_packages.sh

# Build and run-time packages: compiler, CMake, Qt 6 Widgets (with the XKB development files its
# CMake package looks for), Qt's lrelease and lupdate for the windows' English (qt6-l10n-tools)
# and Qt's Japanese translation (Qt's own dialogs), the Japanese and Times-compatible fonts the
# windows name, the face of the PDF pages (IPA Gothic, whose text a reader's search finds as
# written), GoogleTest; dpkg-dev for the Debian package and locales for the test that proves the
# number texts do not depend on a comma-decimal locale.
base="g++ cmake ninja-build qt6-base-dev libxkbcommon-dev qt6-translations-l10n qt6-l10n-tools
      fonts-noto-cjk fonts-motoya-l-maruberi fonts-liberation2 fonts-ipafont-gothic libgtest-dev
      dpkg-dev locales"
# The benchmarks, which the default preset builds (a plain configure leaves them out): Google
# Benchmark, and the X DAMAGE and XTEST libraries for the start-up benchmark's X client.
bench="libbenchmark-dev libxdamage-dev libxtst-dev"
# The test of the installed tree renders the manual pages and validates the desktop metadata;
# the window tests read the PDF reports back with pdfinfo and pdftotext and check them with qpdf.
checks="man-db desktop-file-utils appstream poppler-utils qpdf"
# cpack's DEB generator: dpkg-shlibdeps (dpkg-dev, among the base packages) finds the library
# dependencies and needs file.
packaging="file"

# The Windows edition: the mingw-w64 cross compiler, wine to run the tests, NSIS for the installer,
# zip for the portable archive, Xvfb with xdotool and ImageMagick to drive and photograph the
# real windows under wine, icoutils to read the programs' icons and resources, and poppler-utils
# and qpdf to read back and check the PDFs that the Windows edition writes.
windows_packages="g++-mingw-w64-x86-64-posix mingw-w64 wine wine64 nsis zip unzip xvfb xdotool
                  imagemagick x11-utils icoutils poppler-utils qpdf"

# The packages carry the time of the commit they are built from, not of the build, so that two
# builds of one commit give the same bytes (the zip and the installer keep file times).
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && commit_time=$(git log -1 --format=%ct 2>/dev/null); then
    export SOURCE_DATE_EPOCH=$commit_time
fi
# The compilation itself gets one fixed time: Qt's resource compiler stamps each embedded file
# with SOURCE_DATE_EPOCH, and an incremental build keeps what it compiled at an earlier commit.
# (The Windows programs are linked without a time stamp.)
compile() { SOURCE_DATE_EPOCH=1 cmake --build "$@"; }

# ctest_retrying BUILD_DIR JOBS: every test, the failed ones again, naming those that pass then.
. tools/ctest_retrying.sh

case "$command" in
run)
    need_packages $base $bench
    cmake --preset default
    cmake --build --preset default --target kermacf
    # Without a display Qt can only abort; a platform the caller chose is the caller's.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        echo "build.sh run: the calculator is built, but its windows need a display and none is" \
            "set (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
        echo "Start it from a desktop session, or headless on a virtual display (package xvfb):" >&2
        echo "  xvfb-run -a build/default/bin/kermacf" >&2
        echo "The tests drive the windows headless by themselves: ./build.sh test" >&2
        exit 1
    fi
    # The program finds its coefficient table beside itself.
    exec build/default/bin/kermacf
    ;;
test)
    need_packages $base $bench $checks
    export QT_QPA_PLATFORM=offscreen
    # As many tests at once as the machine has cores, unless the caller says otherwise.
    export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
    cmake --workflow --preset default
    ;;
package)
    need_packages $base $packaging
    # A Release build for /usr, apart from the test build, with what the package ships only (the
    # programs, the table, the manual pages and the documents; no tests, tools or benchmarks).
    cmake --preset package
    compile --preset package
    rm -f build/package/kermacf_*.deb
    (cd build/package && cpack -G DEB)
    deb=$(ls build/package/kermacf_*.deb)
    if command -v lintian >/dev/null; then
        lintian --info "$deb" || true
    fi
    echo
    echo "Built $deb"
    if [ "$(id -u)" = 0 ]; then
        echo "Install it with:  apt install ./$deb"
    else
        echo "Install it with:  sudo apt install ./$deb"
    fi
    ;;
windows)
    need_packages $base $bench $windows_packages
    # Qt for Windows once, from Debian's qtbase source, cached outside the clone (at most 10 jobs).
    cores=$(nproc)
    qt=$(packaging/windows/build-qt.sh "$((cores > 10 ? 10 : cores))")
    jobs=$((cores > 8 ? 8 : cores))
    here=$(pwd)
    # The Linux batch tool, for the check that both editions give the same numbers.
    cmake --preset default >/dev/null
    cmake --build --preset default --target kermacf-batch --parallel "$jobs"
    # A tree configured against another Qt (the Qt's options changed since) starts afresh: CMake
    # keeps the Qt package folders it found first, whatever tool chain file it is given now.
    if [ -f build/windows/CMakeCache.txt ] &&
        ! grep -qxF "Qt6_DIR:PATH=$qt/lib/cmake/Qt6" build/windows/CMakeCache.txt; then
        rm -rf build/windows
    fi
    KERMACF_QT_PREFIX=$qt cmake --preset windows
    compile build/windows --parallel "$jobs"
    rm -f build/windows/kermacf-*-windows-x64.zip build/windows/kermacf-*-windows-x64-setup.exe
    (cd build/windows && cpack -C Release >cpack.log) || { cat build/windows/cpack.log; exit 1; }
    # The wine prefix of the tests, made once (about 12 s), and one wine server kept running for
    # all of them, so that the test programs do not each start and stop one.
    prefix=$here/build/windows/wineprefix
    packaging/windows/wine-server.sh start "$prefix"
    trap 'packaging/windows/wine-server.sh stop "$prefix"' EXIT
    # Under wine, about one test program start in a thousand ends at once with no output (wine's
    # own start-up, not the program): a test that fails is run again, up to twice, and one that
    # passes only then is named.
    ctest_retrying build/windows "$jobs"
    ls -l build/windows/kermacf-*-windows-x64.zip build/windows/kermacf-*-windows-x64-setup.exe
    ;;
*)
    echo "usage: $0 run | test | package | windows" >&2
    exit 2
    ;;
esac
