#!/usr/bin/env bash
# Cross-builds Qt's base module for Windows x86-64 from Debian's source
# package of the very version the host's Qt tools (moc, uic, rcc) have, and
# prints the folder it is installed in. The build takes its time (some twenty
# minutes on two cores), so it is kept in the cache (scripts/windows/cache.sh)
# in a folder named by the version and by a hash of the settings below; a
# second run finds it there.
#
#   APQR_CACHE   the cache's root
#   APQR_MIRROR  the Debian mirror the source package comes from
#   APQR_JOBS    parallel build jobs (all cores)
set -euo pipefail
source "$(dirname "$0")/cache.sh"
mirror=${APQR_MIRROR:-http://deb.debian.org/debian}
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

# build_qt WORK PREFIX SETTING...: see cached_build.
build_qt() {
    local work=$1 prefix=$2
    shift 2
    # Debian's source package, through a source list and package lists of its
    # own, so that the system's apt configuration stays as it is.
    local codename dsc apt_opts
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mkdir -p "$work/apt/lists/partial"
    cat >"$work/apt/sources.list" <<SOURCES
deb-src $mirror $codename main
deb-src $mirror $codename-updates main
deb-src ${APQR_SECURITY_MIRROR:-$mirror-security} $codename-security main
SOURCES
    apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
        -o "Dir::State::Lists=$work/apt/lists" -o APT::Sandbox::User=root -qq)
    apt-get "${apt_opts[@]}" update
    (cd "$work" && apt-get "${apt_opts[@]}" source --download-only "qt6-base=$version")
    dsc=$(ls "$work"/qt6-base_*.dsc)
    dpkg-source --no-check -x "$dsc" "$work/src" >"$work/unpack.log" 2>&1 ||
        { cat "$work/unpack.log" >&2; exit 1; }

    # Qt's installed qt.toolchain.cmake names the toolchain file it was built
    # with; it names the copy kept next to the installed Qt.
    cp "$APQR_TOOLCHAIN" "$work/toolchain.cmake"
    cmake -S "$work/src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "$@" >"$work/configure.log" 2>&1 ||
        { tail -n 40 "$work/configure.log" >&2; exit 1; }
    cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
        { tail -n 40 "$work/build.log" >&2; exit 1; }
    DESTDIR=$work/stage cmake --install "$work/build" >"$work/install.log" 2>&1 ||
        { tail -n 40 "$work/install.log" >&2; exit 1; }

    local staged=$work/stage$prefix
    cp "$APQR_TOOLCHAIN" "$staged/mingw-w64-x86_64.cmake"
    sed -i "s|$work/toolchain.cmake|$prefix/mingw-w64-x86_64.cmake|g" \
        "$staged/lib/cmake/Qt6/qt.toolchain.cmake"
    # Where the libraries came from, for the licence note of the release.
    echo "qt6-base $version" >"$staged/debian-source"
}

# The host's tools and the cross-built libraries must be the same release.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
cached_build qt-windows "$version" lib/cmake/Qt6/Qt6Config.cmake build_qt "${settings[@]}"
