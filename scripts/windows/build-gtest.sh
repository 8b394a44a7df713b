#!/usr/bin/env bash
# Cross-builds GoogleTest for Windows x86-64 from the sources Debian's
# googletest package installs, and prints the folder it is installed in. Kept
# in the cache like Qt (scripts/windows/cache.sh).
set -euo pipefail
[ $# -eq 0 ] || { echo "usage: $0 (no arguments; prints where it is kept)" >&2; exit 2; }
source "$(dirname "$0")/cache.sh"
jobs=${APQR_JOBS:-$(nproc)}

# Static libraries, so that the test programs need no GoogleTest DLL; the
# Windows threads GoogleTest has its own code for.
settings=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON
    -Dgtest_disable_pthreads=ON)

# build_gtest WORK PREFIX SETTING...: see cached_build.
build_gtest() {
    local work=$1 prefix=$2
    shift 2
    { cmake -S /usr/src/googletest -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$APQR_TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
      cmake --build "$work/build" --parallel "$jobs" &&
      DESTDIR=$work/stage cmake --install "$work/build"
    } >"$work/build.log" 2>&1 || {
        echo "build-gtest: building GoogleTest failed; the end of build.log:" >&2
        tail -n 40 "$work/build.log" >&2
        exit 1
    }
}

version=$(dpkg-query -W -f='${Version}' googletest)
cached_build gtest-windows "$version" lib/cmake/GTest/GTestConfig.cmake build_gtest "${settings[@]}"
