#!/usr/bin/env bash
# Runs a command in a fresh Debian tree, as the README's commands run on a
# new machine of that release: the tree is made with debootstrap
# --variant=minbase from Debian's mirror and holds a clone of this
# checkout's HEAD (uncommitted changes are not in it); the command runs in
# that clone as the tree's root, with the settings (APQR_* and CI) passed
# on. It knows nothing of what the command does.
#
#   scripts/in-tree.sh [--fresh] [--out PATH] SUITE COMMAND...
#   scripts/in-tree.sh --remove SUITE
#
# The tree stays between calls, so that one call can prepare what the next
# uses, and its clone is brought to this checkout's HEAD at each; --fresh
# makes it anew, --remove ends it. --out copies the clone's
# PATH (a file or folder) to this checkout's PATH afterwards, owned by the
# caller. The mounts a call makes (/proc, /sys, /dev, the machine's cache of
# slow builds /var/cache/apqr, which every tree shares) and the processes it
# starts live in namespaces of that call and end with it, also when it is
# interrupted. Only making, entering and removing the tree ask for root.
set -euo pipefail
usage() {
    echo "usage: $0 [--fresh] [--out PATH] SUITE COMMAND... | $0 --remove SUITE" >&2
    exit 2
}
fresh=
out=
remove=
while [ $# -gt 0 ]; do
    case $1 in
    --fresh) fresh=yes ;;
    --out) [ $# -ge 2 ] || usage; out=$2; shift ;;
    --remove) remove=yes ;;
    -*) usage ;;
    *) break ;;
    esac
    shift
done
[ $# -ge 1 ] && [[ $1 =~ ^[a-z]+$ ]] || usage
suite=$1
shift
if [ -n "$remove" ]; then
    [ $# -eq 0 ] && [ -z "$fresh$out" ] || usage
else
    [ $# -ge 1 ] || usage
fi
[[ $out != /* && $out != *..* ]] || usage
cd "$(dirname "$0")/.."
tree=/var/tmp/apqr-tree-$suite
cache=/var/cache/apqr

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
[ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null ||
    { echo "in-tree: sudo is missing (Debian package sudo)" >&2; exit 1; }
# A call that is ended ends what it started: sudo hands a hangup on to
# unshare (which holds back INT and TERM while it waits), and the namespaces
# die with it.
child=
trap '[ -z "$child" ] || kill -HUP "$child" 2>/dev/null' TERM INT HUP
as_root_waited() {
    if [ "$(id -u)" -eq 0 ]; then "$@" & else sudo "$@" & fi
    child=$!
    local status=0
    wait "$child" || status=$?
    while kill -0 "$child" 2>/dev/null; do wait "$child" || status=$?; done
    child=
    return "$status"
}

if [ -n "$remove" ]; then
    as_root rm -rf --one-file-system "$tree"
    exit 0
fi

if [ -n "$fresh" ] || [ ! -f "$tree/.apqr-ready" ]; then
    source scripts/packages.sh
    scripts/install-deps.sh debootstrap git
    echo "in-tree: Debian $suite from $DEBIAN_MIRROR into $tree"
    as_root rm -rf --one-file-system "$tree"
    log=$(mktemp)
    as_root_waited unshare --mount --pid --fork --kill-child \
        debootstrap --variant=minbase "$suite" "$tree" "$DEBIAN_MIRROR" >"$log" 2>&1 ||
        { tail -n 30 "$log" >&2; rm -f "$log"; exit 1; }
    rm -f "$log"
fi
# The clone follows this checkout's HEAD at every call, and keeps its builds.
# HEAD travels as a bundle: root's git would not read a checkout of another
# user's.
bundle=$(mktemp --suffix=.bundle)
git bundle create -q "$bundle" HEAD
[ -f "$tree/.apqr-ready" ] || as_root git -c advice.detachedHead=false clone -q "$bundle" "$tree/root/apqr"
as_root git -C "$tree/root/apqr" fetch -q "$bundle" HEAD
as_root git -c advice.detachedHead=false -C "$tree/root/apqr" checkout -q --detach FETCH_HEAD
as_root touch "$tree/.apqr-ready"
rm -f "$bundle"
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "in-tree: warning: uncommitted changes here are not in the tree's clone" >&2
echo "in-tree: Debian $(cat "$tree/etc/debian_version"), at $(git rev-parse --short HEAD)"

start=$SECONDS
settings=()
while IFS= read -r name; do
    settings+=("$name=${!name}")
done < <(compgen -e | grep -E '^(APQR_[A-Z0-9_]+|CI)$' || true)
# shellcheck disable=SC2016 # expanded in the namespace, and in the tree
as_root_waited unshare --mount --pid --fork --kill-child bash -c '
    set -e
    tree=$1 cache=$2
    shift 2
    mount -t proc proc "$tree/proc"
    mount -t sysfs sysfs "$tree/sys"
    mount --rbind /dev "$tree/dev"
    mkdir -p "$cache" "$tree$cache"
    mount --bind "$cache" "$tree$cache"
    cp /etc/resolv.conf "$tree/etc/resolv.conf"
    # Not exec: this shell, the first process, takes in the orphans.
    chroot "$tree" "$@"' bash "$tree" "$cache" \
    env -i HOME=/root LANG=C.UTF-8 TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    "${settings[@]}" bash -c 'cd /root/apqr && exec "$@"' bash "$@"
echo "in-tree: $* passed in Debian $suite after $((SECONDS - start)) s"

if [ -n "$out" ]; then
    rm -rf "${out:?}"
    as_root tar -C "$tree/root/apqr" -cf - "$out" | tar -xf -
    echo "in-tree: $out copied out of the tree"
fi
