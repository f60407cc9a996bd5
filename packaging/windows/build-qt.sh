#!/usr/bin/env bash
# A static Qt for 64-bit Windows (x86_64-w64-mingw32), built once from Debian's own qtbase source
# package and kept in a cache outside the clone, so that every worktree and every later run reuses
# it. Prints the install prefix on its last line of standard output.
#
#   packaging/windows/build-qt.sh [JOBS]   build it when it is not in the cache yet
#   packaging/windows/build-qt.sh --plan   only say which qt6-base it would build and where
#
# The version is the qt6-base the machine's archive serves now (Debian's release with its point
# releases, -updates and -security), so that an update of the package does not leave the script
# asking for a source the archive no longer has. The source comes through a private apt
# configuration (deb-src entries for the archives the machine's apt already uses, with their
# keyring): the system's apt configuration is never changed, and apt checks the archive's
# signature. The build is guarded by a lock, so that two runs at once build it once.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
plan=0
if [ "${1:-}" = --plan ]; then
    plan=1
    shift
fi
jobs=${1:-$(($(nproc) > 10 ? 10 : $(nproc)))}

log() { echo "build-qt: $*" >&2; }

# need_apt_lists: apt-get update when apt's lists are empty.
. "$here/../../tools/need_packages.sh"

# The cache lies in the user's cache folder; without HOME (a service or a bare container) that of
# the account's home folder.
home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6 || true)}
if [ -z "${XDG_CACHE_HOME:-}" ] && [ -z "$home" ]; then
    log "neither XDG_CACHE_HOME nor HOME is set, and user $(id -u) has no home folder:" \
        "set XDG_CACHE_HOME to the folder that is to keep the built Qt"
    exit 1
fi
cache=${XDG_CACHE_HOME:-$home/.cache}/kermacf

# The newest qt6-base-dev in the machine's apt lists of the release's own suites (backports are
# left out, as an upgrade leaves them out), and the version of the qt6-base source it was built
# from (a binary-only rebuild carries a +bN of its own).
need_apt_lists
qt_binary_version=""
while read -r version; do
    if [ -z "$qt_binary_version" ] || dpkg --compare-versions "$version" gt "$qt_binary_version"; then
        qt_binary_version=$version
    fi
done < <(apt-cache madison qt6-base-dev | awk -F' *[|] *' '$3 !~ /-backports\// { print $2 }')
if [ -z "$qt_binary_version" ]; then
    log "the machine's apt lists offer no qt6-base-dev (is Debian's main component among its" \
        "sources?), so there is no qt6-base version to build"
    exit 1
fi
qt_package_version=$(apt-cache show "qt6-base-dev=$qt_binary_version" |
    sed -n 's/^Source: qt6-base (\(.*\))$/\1/p' | head -1)
qt_package_version=${qt_package_version:-$qt_binary_version}
# The upstream version: without the epoch, the Debian revision and the +dfsg repack mark.
qt_version=${qt_package_version#*:}
qt_version=${qt_version%-*}
qt_version=${qt_version%%+*}

# Only the modules the programs use (Core, Gui, Widgets, PrintSupport, Test), linked statically.
# The +dfsg source has no wintab headers, so the tablet support is off; Direct2D is off, and
# DirectWrite 3 with it, or Gui does not link; DirectWrite itself too: without DirectWrite 3, Gui
# builds no DirectWrite font engine (its GDI engine draws the text), and the Windows print engine
# would call the missing one and not link; with OpenGL off, its run-time choice (dynamic GL) must
# be off too, or the Windows platform plugin does not compile. Every third-party library comes
# from the source tree, none from the host.
configure_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    -DFEATURE_opengl_dynamic=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_printsupport=ON
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    -DFEATURE_directwrite=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_relocatable=ON
)
# Relocatable: the libraries hold no prefix of their own (a static Qt otherwise keeps the folder it
# was installed in, here the cache, as its built-in prefix); the programs take theirs from the
# qt.conf built into them. The source and build folders are named in the objects (__FILE__, debug
# names) as qtbase and qtbase-build, so that no folder of the build machine stands in a program.
path_maps() { echo "-ffile-prefix-map=$1=qtbase -ffile-prefix-map=$2=qtbase-build"; }
# Changes of Qt's own code, each saying why (qt-patches/*.patch, applied in name order).
patches=("$here"/qt-patches/*.patch)
key=$( (echo "$qt_package_version"; printf '%s\n' "${configure_options[@]}"; path_maps SOURCE BUILD
    cat "$here/mingw-toolchain.cmake" "${patches[@]}") | sha256sum | cut -c1-12)
prefix=$cache/qt-$qt_version-mingw64-static-$key
stamp=$prefix/.kermacf-complete

# deb_src_lines: one deb-src line for each suite the machine's apt reads Debian's main component
# from (the release, -updates and -security, which serve the newer revisions; not backports),
# signed by Debian's archive keyring.
deb_src_lines() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
        sort -u | while read -r uri release component; do
        case "$release" in *-backports) continue ;; esac
        [ "$component" = main ] || continue
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $release $component"
    done
}

if [ "$plan" = 1 ]; then
    state="to be built"
    [ -f "$stamp" ] && state="built"
    echo "qt6-base $qt_package_version (Qt $qt_version), $state"
    echo "source from: $(deb_src_lines | cut -d' ' -f4 | paste -sd' ' -)"
    echo "$prefix"
    exit 0
fi

# The licence notice says how Qt was configured: the options of this build (the cache key holds
# them, so a Qt built before this file was kept gets it from the same list) and the changes made
# to its source (the key holds them too), written whole or not at all, since other builds may be
# reading the cached Qt.
notice=$prefix/share/kermacf-notice
write_notice_details() {
    if [ ! -f "$notice/configure-options" ]; then
        printf '%s\n' "${configure_options[@]}" >"$notice/configure-options.$$"
        mv -f "$notice/configure-options.$$" "$notice/configure-options"
    fi
    if [ ! -d "$notice/patches" ]; then
        rm -rf "$notice/patches.$$"
        mkdir "$notice/patches.$$"
        cp "${patches[@]}" "$notice/patches.$$/"
        mv -T "$notice/patches.$$" "$notice/patches" 2>/dev/null || rm -rf "$notice/patches.$$"
    fi
}

mkdir -p "$cache"
if [ -f "$stamp" ]; then
    write_notice_details
    echo "$prefix"
    exit 0
fi

exec 8>"$cache/qt-$key.lock"
if ! flock -n 8; then
    log "another run is building this Qt; waiting for it ($cache/qt-$key.lock)"
    flock 8
fi
if [ -f "$stamp" ]; then
    write_notice_details
    echo "$prefix"
    exit 0
fi

# The host's own Qt tools (moc, rcc, uic) of the same version generate code for the cross build.
host_qt=/usr/lib/x86_64-linux-gnu/cmake/Qt6
if ! grep -qs "PACKAGE_VERSION \"$qt_version\"" "$host_qt/Qt6ConfigVersionImpl.cmake" "$host_qt/Qt6ConfigVersion.cmake"; then
    log "the host's Qt tools are not those of Qt $qt_version, which the archive serves now:" \
        "install or upgrade the Debian package qt6-base-dev (apt-get install qt6-base-dev)"
    exit 1
fi

work=$cache/qt-$key-work
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"

deb_src_lines >"$work/apt/sources.list"
if [ ! -s "$work/apt/sources.list" ]; then
    log "the machine's apt reads no Debian main archive to fetch the qtbase source from"
    exit 1
fi

apt_private=(
    -o Dir::Etc::sourcelist="$work/apt/sources.list"
    -o Dir::Etc::sourceparts=-
    -o Dir::State::Lists="$work/apt/lists"
    -o Dir::Cache="$work/apt/cache"
    -o Dir::State::status=/var/lib/dpkg/status
    -o APT::Get::List-Cleanup=0
)
log "fetching qt6-base $qt_package_version source ($(cut -d' ' -f3- "$work/apt/sources.list" | paste -sd, -))"
apt-get "${apt_private[@]}" update >"$work/apt-update.log" 2>&1 ||
    { cat "$work/apt-update.log" >&2; exit 1; }
(cd "$work/src" && apt-get "${apt_private[@]}" source --only-source "qt6-base=$qt_package_version") \
    >"$work/apt-source.log" 2>&1 || { cat "$work/apt-source.log" >&2; exit 1; }
source_dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
[ -f "$source_dir/CMakeLists.txt" ] || { log "no qtbase source tree in $work/src"; exit 1; }
for patch_file in "${patches[@]}"; do
    log "applying $(basename "$patch_file")"
    patch -d "$source_dir" -p1 --forward --batch <"$patch_file" >"$work/patch.log" 2>&1 ||
        { cat "$work/patch.log" >&2; exit 1; }
done
flags=$(path_maps "$source_dir" "$work/build")

# The tool chain file is kept with the installed Qt, which names it in its own tool chain file.
mkdir -p "$prefix/share"
cp "$here/mingw-toolchain.cmake" "$prefix/share/kermacf-mingw-toolchain.cmake"

log "configuring Qt $qt_version for x86_64-w64-mingw32 (log: $work/configure.log)"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/share/kermacf-mingw-toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    "${configure_options[@]}" >"$work/configure.log" 2>&1 ||
    { tail -40 "$work/configure.log" >&2; exit 1; }

log "building Qt with $jobs jobs (log: $work/build.log)"
start=$(date +%s)
# The CPU time tells what the build costs on a smaller machine (CI has two cores).
TIMEFORMAT='%R s elapsed, %U s user, %S s system'
if ! { time cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1; } 2>"$work/build-time.txt"; then
    tail -40 "$work/build.log" >&2
    exit 1
fi
cmake --install "$work/build" >"$work/install.log" 2>&1 || { tail -20 "$work/install.log" >&2; exit 1; }
log "Qt built in $(($(date +%s) - start)) s ($(cat "$work/build-time.txt")); installed in $prefix"

# Keep what the licence notice names: the package version and the licence texts.
mkdir -p "$prefix/share/kermacf-notice"
cp "$source_dir/debian/copyright" "$prefix/share/kermacf-notice/copyright"
cp -r "$source_dir/LICENSES" "$prefix/share/kermacf-notice/"
cp "$work/build-time.txt" "$prefix/share/kermacf-notice/build-time.txt"
echo "$qt_package_version" >"$prefix/share/kermacf-notice/source-package-version"
write_notice_details
touch "$stamp"
rm -rf "$work"
echo "$prefix"
