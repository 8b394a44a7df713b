#!/usr/bin/env bash
# Makes apqr's Windows x86-64 release from Debian's packages alone:
# cross-builds Qt's base module from Debian's source package of the host's
# Qt tools (once; later runs take it from the cache), builds apqr with the
# windows preset, runs its unit and window tests under Wine on a virtual X
# display, packs the zip and the installer, and tries both under Wine. It
# runs as the user who calls it, so the build tree stays theirs; only
# installing packages and filling the machine's cache take sudo.
#
# The release needs Qt 6.8 or later: an older Qt gives Windows screen readers
# (NVDA, Narrator) no announcement of a result. Where the host's Qt tools are
# older (Debian 12 has 6.4), all of this runs in a fresh Debian 13 tree from
# the committed HEAD instead (scripts/test-debian13.sh --windows-only), which
# needs root, debootstrap and the network; uncommitted changes are not in it.
#
#   scripts/build-windows.sh            the whole way
#   scripts/build-windows.sh --no-tests builds and packs only
#
# The release lands in build-windows/release/:
#   apqr-VERSION-windows-x64.zip, apqr-VERSION-windows-x64-setup.exe
#
#   APQR_CACHE            where the cross-built Qt and GoogleTest are kept,
#                         and root's Wine prefix (scripts/windows/cache.sh)
#   APQR_MIRROR           the Debian mirror Qt's source package comes from
#   APQR_SECURITY_MIRROR  the one of its security updates
#                         (scripts/windows/build-qt.sh)
#   CI                    when "true", the build's and the tests' output goes
#                         to logs in build-windows/ and is shown only where
#                         something fails
set -euo pipefail
cd "$(dirname "$0")/.."

tests=yes
case ${1:-} in
'') ;;
--no-tests) tests= ;;
*) echo "usage: $0 [--no-tests]" >&2; exit 2 ;;
esac
build="build-windows"
release=$build/release

# qt_tools_too_old: the host's Qt tools are installed and older than 6.8.
qt_tools_too_old() {
    local version
    version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null) || return 1
    [ -n "$version" ] && dpkg --compare-versions "$version" lt 6.8~
}
# The release from Debian 13's Qt, built in a tree of its own and copied out;
# this script runs there again and finds Qt 6.8.
build_in_debian13() {
    echo "build-windows: this machine's Qt tools are $(dpkg-query -W -f='${Version}' qt6-base-dev-tools);" \
        "built with a Qt older than 6.8, apqr would announce no result to Windows screen readers."
    echo "build-windows: so it builds in a fresh Debian 13 tree (Qt 6.8) from the committed" \
        "HEAD $(git rev-parse --short HEAD); uncommitted changes are not in it."
    if [ -n "$(git status --porcelain)" ]; then
        echo "build-windows: warning: this working tree has uncommitted changes; the release will lack them" >&2
    fi
    local options=(--windows-only --release-to "$release")
    [ -n "$tests" ] || options+=(--no-tests)
    # Made by the caller, so that the copied release lands in a folder of theirs.
    mkdir -p "$release"
    exec scripts/test-debian13.sh "${options[@]}"
}
qt_tools_too_old && build_in_debian13

ci=
[ "${CI:-}" = true ] && ci=yes
source scripts/windows/cache.sh
export APQR_CACHE
export APQR_JOBS=${APQR_JOBS:-$(nproc)}

source scripts/steps.sh
start=$SECONDS
# In CI, a long output goes to a log that is shown only when the step fails.
quietly() {
    local log=$1
    shift
    if [ -z "$ci" ]; then
        "$@"
        return
    fi
    "$@" >"$log" 2>&1 || { tail -n 200 "$log"; echo "(all of it in $log)"; return 1; }
}

xvfb_pid=
# Also after a failure: the Wine server and the display end, and the times so
# far show where the minutes went.
finish() {
    local status=$?
    if [ -n "$xvfb_pid" ]; then
        scripts/windows/wine-run.sh --stop
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    step_summary
    printf '%4ds  in all\n' $((SECONDS - start))
    exit "$status"
}
trap finish EXIT

step "Debian packages"
source scripts/packages.sh
# The build machine's Qt builds the tools the Windows build runs; its SVG
# plugin renders the icon.
scripts/install-deps.sh "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
# A machine that had no Qt tools before has them now.
if qt_tools_too_old; then
    trap - EXIT
    build_in_debian13
fi

# The cache is the machine's and root's: a user fills it through sudo,
# unless APQR_CACHE names a place they may write to.
cache_owner() {
    local place=$APQR_CACHE
    while [ ! -e "$place" ]; do place=$(dirname "$place"); done
    if [ "$(id -u)" -eq 0 ] || [ -w "$place" ]; then
        "$@"
    else
        sudo --preserve-env=APQR_CACHE,APQR_MIRROR,APQR_SECURITY_MIRROR,APQR_JOBS "$@"
    fi
}

step "Qt $(dpkg-query -W -f='${Version}' qt6-base-dev-tools) for Windows"
qt=$(cache_owner scripts/windows/build-qt.sh)
gtest=$(cache_owner scripts/windows/build-gtest.sh)

step "apqr for Windows (windows preset)"
mkdir -p "$build"
quietly "$build/host-configure.log" cmake --preset windows-host-tools
quietly "$build/host-build.log" cmake --build --preset windows-host-tools -j "$APQR_JOBS"
export APQR_QT_WINDOWS=$qt APQR_GTEST_WINDOWS=$gtest
quietly "$build/configure.log" cmake --preset windows
quietly "$build/build.log" cmake --build --preset windows -j "$APQR_JOBS"

# One X display and one Wine server for all the tests: a server started for
# every test would cost each of them seconds.
wine_session() {
    local number
    exec 7< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
    xvfb_pid=$!
    read -r -t 30 number <&7 || { echo "build-windows: Xvfb did not start" >&2; return 1; }
    export DISPLAY=:$number
    scripts/windows/wine-run.sh --stop
    scripts/windows/wine-run.sh --prepare
}

if [ -n "$tests" ]; then
    step "Unit and window tests under Wine"
    wine_session
    quietly "$build/ctest.log" ctest --preset windows -j "$APQR_JOBS"
fi

step "Zip and installer"
version=$(<"$build/version")
scripts/windows/pack.sh "$build" "$qt" "$release"

if [ -n "$tests" ]; then
    step "The zip and the installer under Wine"
    scripts/windows/check-release.sh "$release" "$version"
fi

echo "build-windows: apqr $version for Windows in $release:"
ls -l "$release"/*.zip "$release"/*.exe
