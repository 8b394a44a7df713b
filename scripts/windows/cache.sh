# The cache of the Windows release's slow parts, sourced by the scripts that
# fill or mount it: the cross-built Qt and GoogleTest, and the Wine prefix.
# It is the machine's, so that each is built once per machine, not per tree.
# shellcheck shell=bash

# Where the cache lies unless APQR_CACHE names another place. A Debian 13
# tree of scripts/test-debian13.sh mounts the host's cache here.
APQR_CACHE_DEFAULT=/var/cache/apqr
APQR_CACHE=${APQR_CACHE:-$APQR_CACHE_DEFAULT}
# The toolchain everything in the cache is built with.
APQR_TOOLCHAIN=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/cmake/mingw-w64-x86_64.cmake

# cached_build KIND VERSION MARKER BUILDER SETTING...
# Prints the folder APQR_CACHE/KIND/VERSION-HASH, HASH taken over the
# settings and the toolchain file, so that a change to either builds anew.
# When the file MARKER is not in that folder yet, it runs
# "BUILDER WORK PREFIX SETTING...", which builds in the new folder WORK and
# installs for PREFIX with DESTDIR=WORK/stage. Only a complete build is then
# renamed into place, so an interrupted one never passes for a finished one.
# One build at a time; whoever waited finds the other's result.
cached_build() {
    local kind=$1 version=$2 marker=$3 builder=$4
    shift 4
    local cache=$APQR_CACHE/$kind hash prefix work
    hash=$({ printf '%s\n' "$@"; cat "$APQR_TOOLCHAIN"; } | sha256sum | cut -c1-12)
    prefix=$cache/$version-$hash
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
            "$builder" "$work" "$prefix" "$@" >&2
            mv -T "$work/stage$prefix" "$prefix"
            rm -rf "$work"
            echo "$kind: $version in $prefix" >&2
        fi
        exec 9>&-
    fi
    echo "$prefix"
}
