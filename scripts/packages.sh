# The Debian packages the project needs, by purpose, sourced by run.sh,
# test.sh and the scripts that build for Windows. The same lists serve
# Debian 12 and 13; a name ending in "?" is installed where the release's
# archive has such a package and skipped where it has none, and of "A|B"
# the first the archive has is installed (scripts/install-deps.sh).
# shellcheck shell=bash

# The one LLVM release that the format and static-analysis gates, the
# fuzzers and their runtimes come from. Debian 12 and 13 both carry it, so
# the gates give the same verdict on either. (CMakePresets.json names its
# clang++-19 itself; cmake/Gates.cmake reads this line.)
LLVM_VERSION=19
# The Debian mirror that Debian trees and Qt's source come from.
DEBIAN_MIRROR=${APQR_MIRROR:-http://deb.debian.org/debian}

BUILD_PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    qt6-translations-l10n fonts-liberation libqt6svg6
    # Qt's SVG image plugin, which draws the window icon: part of libqt6svg6
    # in Debian 12, a package of its own from Debian 13 on.
    'qt6-svg-plugins?'
    # The release build has its tests and benchmarks.
    libgtest-dev libbenchmark-dev
)
# What the window's tests run beside it: a display, the AT-SPI bus, Orca,
# and the validators of the desktop entry and the metainfo. For the Wayland
# check: the compositor sway, its keyboard (wtype) and screenshots (grim),
# Qt's Wayland platform, and what the seat's pointer is built from (the
# virtual-pointer protocol comes with the Rust crate of the Wayland
# protocols, named by its version from Debian 13 on).
TEST_PACKAGES=(
    xvfb x11-utils dbus at-spi2-core python3-pyatspi orca xdotool
    desktop-file-utils appstream
    sway wtype grim qt6-wayland libwayland-dev
    'librust-wayland-protocols-0.29-dev|librust-wayland-protocols-dev'
)
# The install and package check (scripts/check-install.sh): AppStream's
# compose step and gdk-pixbuf's SVG loader that it reads the icon with (only
# recommended, so named here), lintian and the manual page's tools.
PACKAGE_PACKAGES=(
    desktop-file-utils appstream appstream-compose librsvg2-common
    dpkg-dev file lintian man-db groff-base
)
# The Windows x86-64 release: Debian's MinGW-w64 with POSIX threads (the
# thread model Qt's Windows build wants), the host's Qt tools of the same
# version as the Qt base source that is cross-built, and Wine on a virtual X
# display to run the tests, the zip and the installer.
WINDOWS_PACKAGES=(
    dpkg-dev xz-utils perl
    g++-mingw-w64-x86-64-posix
    wine64 wine fonts-wine xvfb x11-utils xauth
    googletest nsis zip unzip
)

# gate_packages GATE...: the packages of the gates (the workflow presets of
# CMakePresets.json), one a line, on top of BUILD_PACKAGES.
gate_packages() {
    local gate
    printf '%s\n' "${BUILD_PACKAGES[@]}"
    for gate; do
        case $gate in
        release | sanitize) printf '%s\n' "${TEST_PACKAGES[@]}" ;;
        coverage) printf '%s\n' "${TEST_PACKAGES[@]}" gcovr ;;
        format) echo "clang-format-$LLVM_VERSION" ;;
        tidy) echo "clang-tidy-$LLVM_VERSION" ;;
        fuzz) printf '%s\n' "clang-$LLVM_VERSION" "libclang-rt-$LLVM_VERSION-dev" ;;
        package) printf '%s\n' "${PACKAGE_PACKAGES[@]}" ;;
        windows) printf '%s\n' "${WINDOWS_PACKAGES[@]}" ;;
        *) echo "packages: no gate $gate" >&2; return 2 ;;
        esac
    done
}
