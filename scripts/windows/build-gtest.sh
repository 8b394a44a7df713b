#!/usr/bin/env bash
# Cross-builds GoogleTest for Windows x86-64 from the sources Debian's
# googletest package installs, and prints the folder it is installed in. Kept
# in the cache like Qt (scripts/windows/build-qt.sh), built aside and renamed
# into place when complete.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$(cd "$here/../.." && pwd)/cmake/mingw-w64-x86_64.cmake
cache=${APQR_CACHE:-/var/cache/apqr}/gtest-windows
jobs=${APQR_JOBS:-$(nproc)}

# Static libraries, so that the test programs need no GoogleTest DLL; the
# Windows threads GoogleTest has its own code for.
settings=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON
    -Dgtest_disable_pthreads=ON)
version=$(dpkg-query -W -f='${Version}' googletest)
hash=$({ printf '%s\n' "${settings[@]}"; cat "$toolchain"; } | sha256sum | cut -c1-12)
prefix=$cache/$version-$hash
if [ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    echo "$prefix"
    exit 0
fi
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [ ! -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    rm -rf "$cache"/.build-*
    work=$(mktemp -d "$cache/.build-$version-$hash.XXXXXX")
    { cmake -S /usr/src/googletest -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "${settings[@]}" &&
      cmake --build "$work/build" --parallel "$jobs" &&
      DESTDIR=$work/stage cmake --install "$work/build"
    } >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; exit 1; }
    mv -T "$work/stage$prefix" "$prefix"
    rm -rf "$work"
    echo "build-gtest: GoogleTest $version for Windows in $prefix" >&2
fi
echo "$prefix"
