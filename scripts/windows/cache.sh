# The cache of the Windows release's slow parts, sourced by the scripts that
# fill or use it: the cross-built Qt and GoogleTest, and the Wine prefix.
# Each is built once per cache, not per build tree: root's is the machine's
# (scripts/in-tree.sh lends it to every tree it makes), any other user's is
# their own, so that nobody needs sudo to fill it.
# shellcheck shell=bash

if [ "$(id -u)" -eq 0 ]; then
    APQR_CACHE=${APQR_CACHE:-/var/cache/apqr}
else
    APQR_CACHE=${APQR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/apqr}
fi
# The toolchain everything in the cache is built with.
APQR_TOOLCHAIN=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/cmake/mingw-w64-x86_64.cmake

# Prints what identifies the cross-compilers the toolchain file names: each
# one's path, the first line of its --version and the Debian package (and its
# version) it comes from. Debian's MinGW-w64 says only "12-posix" in
# --version, so a new upload of the same GCC shows in the package version
# alone.
toolchain_compilers() {
    local script said compilers compiler path package
    # Read by CMake itself, as the build reads it.
    script=$(mktemp "${TMPDIR:-/tmp}/apqr-toolchain.XXXXXX.cmake")
    # shellcheck disable=SC2016 # CMake's variables, expanded by CMake
    printf 'include("%s")\nforeach(c C CXX)\n  message("compiler: ${CMAKE_${c}_COMPILER}")\nendforeach()\n' \
        "$APQR_TOOLCHAIN" >"$script"
    said=$(cmake -P "$script" 2>&1) || { echo "$said" >&2; rm -f "$script"; return 1; }
    rm -f "$script"
    compilers=$(sed -n 's/^compiler: //p' <<<"$said")
    for compiler in $compilers; do
        path=$(command -v "$compiler") || {
            echo "cache: $compiler, the compiler of $APQR_TOOLCHAIN, is not installed" >&2
            return 1
        }
        path=$(readlink -f "$path")
        package=$(dpkg-query -S "$path" 2>/dev/null | cut -d: -f1) || package=
        echo "$path"
        "$path" --version | head -n 1
        [ -z "$package" ] || dpkg-query -W -f='${Package} ${Version}\n' "$package"
    done
}

# cached_build KIND VERSION MARKER BUILDER SETTING...
# Prints the folder APQR_CACHE/KIND/VERSION-HASH, HASH taken over the
# settings, the toolchain file, the compilers it names and the recipe (every
# function of the script that builds, this file's included, as bash reads
# them: a changed comment keeps the key, a changed command does not), so that
# a change to any of them builds anew. When the file MARKER is not in that folder yet,
# it runs "BUILDER WORK PREFIX SETTING...", which builds in the new folder
# WORK, writing its logs there as *.log, and installs for PREFIX with
# DESTDIR=WORK/stage. Only a complete build is then renamed into place, so an
# interrupted one never passes for a finished one, and nothing writes into it
# afterwards. The logs of a build that failed are kept in
# APQR_CACHE/KIND/VERSION-HASH.failed. One build at a time; whoever waited
# finds the other's result.
cached_build() {
    local kind=$1 version=$2 marker=$3 builder=$4
    shift 4
    local cache=$APQR_CACHE/$kind compilers hash prefix work failed status
    compilers=$(toolchain_compilers)
    hash=$({ printf '%s\n' "$@"; cat "$APQR_TOOLCHAIN"; echo "$compilers"; declare -f; } |
        sha256sum | cut -c1-12)
    prefix=$cache/$version-$hash
    failed=$prefix.failed
    if [ -f "$prefix/$marker" ]; then
        echo "$kind: $version from the cache, $prefix" >&2
    else
        mkdir -p "$cache"
        exec 9>"$cache/.lock"
        flock 9
        if [ ! -f "$prefix/$marker" ]; then
            # Leftovers of builds that were interrupted.
            rm -rf "$cache"/.build-*
            work=$(mktemp -d "$cache/.build-$version-$hash.XXXXXX")
            echo "$kind: building $version in $work" >&2
            # In a subshell of its own, so that the builder stops at its first
            # failure (set -e) and the logs are still saved afterwards.
            set +e
            (set -e; "$builder" "$work" "$prefix" "$@") >&2
            status=$?
            set -e
            rm -rf "$failed"
            if [ "$status" -ne 0 ]; then
                if compgen -G "$work/*.log" >/dev/null; then
                    mkdir -p "$failed"
                    mv "$work"/*.log "$failed/"
                    echo "$kind: building $version failed; the whole logs:" "$failed"/*.log >&2
                fi
                rm -rf "$work"
                exit "$status"
            fi
            mv -T "$work/stage$prefix" "$prefix"
            rm -rf "$work"
            echo "$kind: $version in $prefix" >&2
        fi
        exec 9>&-
    fi
    echo "$prefix"
}
