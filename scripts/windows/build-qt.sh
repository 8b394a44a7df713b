#!/usr/bin/env bash
# Cross-builds Qt's base module for Windows x86-64 from Debian's source
# package of the very version the host's Qt tools (moc, uic, rcc) have, and
# prints the folder it is installed in. The build takes its time (some twenty
# minutes on two cores), so it is kept in the cache (scripts/windows/cache.sh)
# in a folder named by the version and by a hash of the settings below and
# of this recipe; a second run finds it there.
set -euo pipefail
[ $# -eq 0 ] || { echo "usage: $0 (no arguments; prints where it is kept)" >&2; exit 2; }
source "$(dirname "$0")/cache.sh"
source "$(dirname "$0")/../packages.sh"
mirror=$DEBIAN_MIRROR
# Debian's security updates, which few mirrors carry.
security_mirror=${APQR_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
translations=/usr/share/qt6/translations/qtbase_de.qm
jobs=${APQR_JOBS:-$(nproc)}

# Only what apqr needs: Widgets, Test and the Windows platform. No OpenGL
# (switching it off takes its dynamic variant along, or the Windows platform
# plugin does not compile); Direct2D stays, the Windows font database needs
# its DirectWrite part. FreeType and the other libraries come from Qt's own
# copies in the source, none from the host; no pkg-config, which would offer
# the host's. The +dfsg source lacks Wacom's tablet header, hence no tablet
# events.
settings=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DFEATURE_pkg_config=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_tabletevent=OFF
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    -DFEATURE_opengl_dynamic=OFF
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_direct2d=ON
    -DFEATURE_freetype=ON
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_androiddeployqt=OFF
)

# failed STEP LOG: the end of a step's log, and the build stops.
failed() {
    echo "build-qt: $1 failed; the end of $(basename "$2"):" >&2
    tail -n 40 "$2" >&2
    exit 1
}

# newest VERSION...: the newest of the Debian versions, by Debian's order.
newest() {
    local newest='' candidate
    for candidate in "$@"; do
        if [ -z "$newest" ] || dpkg --compare-versions "$candidate" gt "$newest"; then
            newest=$candidate
        fi
    done
    echo "$newest"
}

# build_qt WORK PREFIX SETTING...: see cached_build.
build_qt() {
    local work=$1 prefix=$2
    shift 2
    [ -f "$translations" ] || {
        echo "build-qt: $translations is missing (Debian's qt6-translations-l10n)" >&2
        exit 1
    }
    # Debian's source package, through a source list and package lists of its
    # own, so that the system's apt configuration stays as it is. Apt checks
    # the lists against the archive's signature and the source's files
    # against the lists.
    local codename dsc apt_opts offered archive
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mkdir -p "$work/apt/lists/partial"
    cat >"$work/apt/sources.list" <<SOURCES
deb-src $mirror $codename main
deb-src $mirror $codename-updates main
deb-src $security_mirror $codename-security main
SOURCES
    apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
        -o "Dir::State::Lists=$work/apt/lists" -o APT::Sandbox::User=root -qq)
    apt-get "${apt_opts[@]}" update || {
        echo "build-qt: no source lists of $codename from $mirror and $security_mirror" \
            "(APQR_MIRROR, APQR_SECURITY_MIRROR)" >&2
        exit 1
    }
    # The archive keeps only the newest version of a package in each suite:
    # after a point release or a security update it no longer has the one the
    # host's Qt tools came from, until they are brought up to date too.
    offered=$(apt-cache "${apt_opts[@]}" showsrc qt6-base 2>/dev/null | sed -n 's/^Version: //p')
    if ! grep -qxF "$version" <<<"$offered"; then
        # shellcheck disable=SC2086 # one version a line
        archive=$(newest $offered)
        if [ -z "$archive" ]; then
            echo "build-qt: $mirror has no source of qt6-base for $codename; APQR_MIRROR names a Debian mirror" >&2
        elif dpkg --compare-versions "$archive" gt "$version"; then
            echo "build-qt: Debian's archive has moved on to qt6-base $archive, the host's Qt tools are $version;" \
                "bring them up to it (sudo apt-get update && sudo apt-get install --only-upgrade" \
                "qt6-base-dev qt6-base-dev-tools) and run again" >&2
        else
            echo "build-qt: the host's Qt tools are qt6-base $version, the source in $mirror and" \
                "$security_mirror only $archive; APQR_MIRROR or APQR_SECURITY_MIRROR name an up-to-date mirror" >&2
        fi
        exit 1
    fi
    (cd "$work" && apt-get "${apt_opts[@]}" source --download-only "qt6-base=$version")
    dsc=$(ls "$work"/qt6-base_*.dsc)
    dpkg-source --no-check -x "$dsc" "$work/src" >"$work/unpack.log" 2>&1 ||
        failed "unpacking $(basename "$dsc")" "$work/unpack.log"

    # Qt's installed qt.toolchain.cmake names the toolchain file it was built
    # with; it names the copy kept next to the installed Qt.
    cp "$APQR_TOOLCHAIN" "$work/toolchain.cmake"
    cmake -S "$work/src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "$@" >"$work/configure.log" 2>&1 || failed "configuring Qt" "$work/configure.log"
    cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
        failed "building Qt" "$work/build.log"
    DESTDIR=$work/stage cmake --install "$work/build" >"$work/install.log" 2>&1 ||
        failed "installing Qt" "$work/install.log"

    local staged=$work/stage$prefix
    cp "$APQR_TOOLCHAIN" "$staged/mingw-w64-x86_64.cmake"
    sed -i "s|$work/toolchain.cmake|$prefix/mingw-w64-x86_64.cmake|g" \
        "$staged/lib/cmake/Qt6/qt.toolchain.cmake"
    # Qt's German texts, where QLibraryInfo points the tests; the release
    # takes them from here too (scripts/windows/pack.sh).
    mkdir -p "$staged/translations"
    cp "$translations" "$staged/translations/"
    # Where the libraries came from, for the licence note of the release.
    echo "qt6-base $version" >"$staged/debian-source"
}

# The host's tools and the cross-built libraries must be the same release.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
cached_build qt-windows "$version" lib/cmake/Qt6/Qt6Config.cmake build_qt "${settings[@]}"
