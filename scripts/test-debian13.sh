#!/usr/bin/env bash
# Runs ./test.sh the way a newcomer on Debian 13 would: in a fresh Debian 13
# (trixie) made with debootstrap --variant=minbase from Debian's package
# mirror, as root, in a fresh clone of this repository's HEAD, with nothing
# installed by hand but git for the clone. Uncommitted changes are not in
# the clone. Needs root (sudo is asked for otherwise) and the network.
# Or builds only the Windows release there, with Debian 13's Qt: how
# scripts/build-windows.sh makes it on a machine whose Qt is older.
#
#   scripts/test-debian13.sh              a new tree, removed afterwards
#   scripts/test-debian13.sh --windows    then the Windows release there too
#                                         (scripts/build-windows.sh), from
#                                         Debian 13's Qt, the one shipped
#   scripts/test-debian13.sh --windows-only
#                                         the Windows release alone, without
#                                         ./test.sh and its packages
#   scripts/test-debian13.sh --skip-repeated
#                                         ./test.sh --skip-repeated there,
#                                         after Debian 12 passed every gate
#   scripts/test-debian13.sh --while CMD...
#                                         runs CMD on this machine while
#                                         the tree is made and its packages
#                                         (and with --windows the Qt for
#                                         Windows) come in; the tests follow
#                                         once CMD has passed
#   APQR_KEEP_TREE=1 scripts/test-debian13.sh   keeps it and says where
#
# With --windows or --windows-only:
#   --no-tests        scripts/build-windows.sh --no-tests: builds and packs
#                     only, nothing under Wine
#   --release-to DIR  copies the release (zip, installer and the folder they
#                     were packed from) to DIR on this machine before the
#                     tree goes, each replacing one of its name; what is
#                     copied or made belongs to whoever called sudo
#
# The Windows release's cache (the cross-built Qt, scripts/windows/cache.sh)
# is the host's, mounted into the tree where the tree's scripts look by
# default: built once per machine, not once per tree.
#
# APQR_MIRROR names another Debian mirror, for the tree and for Qt's source
# there, APQR_SECURITY_MIRROR another one of the security updates
# (scripts/windows/build-qt.sh); both and CI pass through into the tree.
set -euo pipefail

# Before going to the repository: $0 and a relative --release-to are the
# caller's, from where they called.
if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=CI,APQR_MIRROR,APQR_SECURITY_MIRROR,APQR_KEEP_TREE,APQR_FUZZ_SECONDS,APQR_CACHE \
        "$0" "$@"
fi
usage() {
    echo "usage: $0 [--windows | --windows-only] [--no-tests] [--release-to DIR]" \
        "[--skip-repeated] [--while CMD...]" >&2
    exit 2
}
linux=yes
windows=
test_options=()
windows_options=()
release_to=
alongside=()
while [ $# -gt 0 ]; do
    case $1 in
    --windows) windows=yes ;;
    --windows-only) windows=yes; linux= ;;
    --skip-repeated) test_options+=(--skip-repeated) ;;
    --no-tests) windows_options+=(--no-tests) ;;
    --release-to)
        if [ $# -lt 2 ] || [ -z "$2" ]; then usage; fi
        shift
        release_to=$1
        [[ $release_to == /* ]] || release_to=$PWD/$release_to
        ;;
    --while)
        shift
        alongside=("$@")
        break
        ;;
    *) usage ;;
    esac
    shift
done
# Options of a part that does not run would silently do nothing.
if [ -z "$windows" ] && { [ ${#windows_options[@]} -gt 0 ] || [ -n "$release_to" ]; }; then usage; fi
if [ -z "$linux" ] && [ ${#test_options[@]} -gt 0 ]; then usage; fi
cd "$(dirname "$0")/.."
source scripts/windows/cache.sh
scripts/install-deps.sh debootstrap git

mirror=${APQR_MIRROR:-http://deb.debian.org/debian}
origin=$(git rev-parse --show-toplevel)
tree=$(mktemp -d "${TMPDIR:-/var/tmp}/apqr-debian13.XXXXXX")
start=$SECONDS
preparing=

# Something is still mounted in the tree.
mounted() {
    awk -v t="$tree" '$2 == t || index($2, t "/") == 1 { found = 1 } END { exit !found }' \
        /proc/self/mounts
}
# Ends a process and all it started: each is held first, so that it starts
# nothing more while its children are ended.
stop_tree() {
    local child
    kill -STOP "$1" 2>/dev/null || return 0
    for child in $(pgrep -P "$1"); do stop_tree "$child"; done
    kill -KILL "$1" 2>/dev/null || true
}
cleanup() {
    local status=$?
    # A tree still being made: debootstrap runs on this machine, not in it.
    if [ -n "$preparing" ]; then
        stop_tree "$preparing"
        wait "$preparing" 2>/dev/null || true
        # Its downloads and unpacking may take a moment to let go of the tree.
        sleep 1
    fi
    # Whatever the tests left running in the tree (a bus, an X server)
    # would keep its mounts busy.
    for root in /proc/[0-9]*/root; do
        if [ "$(readlink "$root" 2>/dev/null)" = "$tree" ]; then
            kill -9 "$(basename "$(dirname "$root")")" 2>/dev/null || true
        fi
    done
    for place in proc sys dev mnt/origin "${APQR_CACHE_DEFAULT#/}"; do
        umount --recursive --lazy "$tree/$place" 2>/dev/null || true
    done
    if mounted; then
        # Never delete through a mount that is still there: it leads to the
        # host's /dev or to the repository.
        echo "test-debian13: $tree still has mounts; left in place" >&2
    elif [ -n "${APQR_KEEP_TREE:-}" ]; then
        echo "test-debian13: the Debian 13 tree stays in $tree"
    else
        rm -rf "$tree" "$tree.prepare.log" "$tree.debootstrap.log"
    fi
    echo "test-debian13: $((SECONDS - start)) s in all"
    exit "$status"
}
trap cleanup EXIT

in_tree() {
    chroot "$tree" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        CI="${CI:-}" APQR_FUZZ_SECONDS="${APQR_FUZZ_SECONDS:-}" \
        APQR_MIRROR="$mirror" APQR_SECURITY_MIRROR="${APQR_SECURITY_MIRROR:-}" "$@"
}

# The tree, a fresh clone in it, and what its tests will install; with
# --windows also the Qt for Windows, built into the cache. None of it runs
# an Orca, which must be alone on the machine.
prepare() {
    echo "== Debian 13 from $mirror into $tree"
    debootstrap --variant=minbase trixie "$tree" "$mirror" >"$tree.debootstrap.log" 2>&1 ||
        { tail -n 30 "$tree.debootstrap.log" >&2; exit 1; }
    rm -f "$tree.debootstrap.log"
    echo "   $(cat "$tree/etc/debian_version"), $((SECONDS - start)) s"

    # What a running system has and a bare tree lacks: processes, devices and
    # their pseudo-terminals (Orca's log is read through one), and name lookup.
    mount -t proc proc "$tree/proc"
    mount -t sysfs sysfs "$tree/sys"
    mount --rbind /dev "$tree/dev"
    mount --make-rslave "$tree/dev"
    cp /etc/resolv.conf "$tree/etc/resolv.conf"
    mkdir -p "$tree/mnt/origin"
    mount --bind -o ro "$origin" "$tree/mnt/origin"
    mount -o remount,bind,ro "$tree/mnt/origin"
    if [ -n "$windows" ]; then
        mkdir -p "$APQR_CACHE" "$tree$APQR_CACHE_DEFAULT"
        mount --bind "$APQR_CACHE" "$tree$APQR_CACHE_DEFAULT"
    fi

    echo "== A fresh clone of $(git rev-parse --short HEAD)"
    in_tree bash -c 'set -e
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends git ca-certificates >/dev/null
        git -c safe.directory="*" clone -q /mnt/origin /root/apqr'
    # shellcheck disable=SC2016 # expanded by the tree's shell, from its clone
    in_tree bash -c 'set -e
        cd /root/apqr
        source scripts/packages.sh
        packages=("${BUILD_PACKAGES[@]}")
        [ -z "$1" ] || packages+=("${TEST_PACKAGES[@]}")
        scripts/install-deps.sh "${packages[@]}" >/dev/null
        if [ -n "$2" ]; then
            scripts/install-deps.sh "${WINDOWS_PACKAGES[@]}" >/dev/null
            scripts/windows/build-qt.sh >/dev/null
            scripts/windows/build-gtest.sh >/dev/null
        fi' bash "$linux" "$windows"
    echo "   ready after $((SECONDS - start)) s"
}

if [ ${#alongside[@]} -eq 0 ]; then
    prepare
else
    # Making the tree waits on the mirror, and building Qt keeps the cores
    # busy without an Orca, so both go on while this machine's own tests run.
    prepare >"$tree.prepare.log" 2>&1 &
    preparing=$!
    echo "== ${alongside[*]}, while the Debian 13 tree is made (log: $tree.prepare.log)"
    "${alongside[@]}"
    echo "test-debian13: ${alongside[*]} passed after $((SECONDS - start)) s"
    wait "$preparing" || { tail -n 60 "$tree.prepare.log" >&2; exit 1; }
    preparing=
    cat "$tree.prepare.log"
fi

# The tree's release, out on this machine before the tree goes. Each entry
# replaces the one of its name, as scripts/windows/pack.sh replaces them, and
# everything copied or made belongs to the user who called sudo rather than
# to root.
release_out() {
    local from=$tree/root/apqr/build-windows/release made='' place=$release_to entry name
    local owner=${SUDO_UID:+$SUDO_UID:${SUDO_GID:-$SUDO_UID}}
    while [ ! -e "$place" ]; do
        made=$place
        place=$(dirname "$place")
    done
    mkdir -p "$release_to"
    for entry in "$from"/*; do
        name=$(basename "$entry")
        rm -rf "${release_to:?}/$name"
        cp -R --preserve=timestamps "$entry" "$release_to/"
        [ -z "$owner" ] || chown -R "$owner" "$release_to/$name"
    done
    [ -z "$owner" ] || [ -z "$made" ] || chown -R "$owner" "$made"
    echo "test-debian13: the Windows release copied to $release_to:"
    ls -l "$release_to"/*.zip "$release_to"/*.exe
}

if [ -n "$linux" ]; then
    echo "== ./test.sh${test_options[*]:+ ${test_options[*]}} on Debian 13"
    in_tree bash -c 'cd /root/apqr && ./test.sh "$@"' bash "${test_options[@]}"
    echo "test-debian13: ./test.sh passed on Debian $(cat "$tree/etc/debian_version")"
fi
if [ -n "$windows" ]; then
    echo "== scripts/build-windows.sh${windows_options[*]:+ ${windows_options[*]}} on Debian 13"
    in_tree bash -c 'cd /root/apqr && scripts/build-windows.sh "$@"' bash "${windows_options[@]}"
    [ -z "$release_to" ] || release_out
fi
