#!/usr/bin/env bash
# A Wayland compositor for the tests, kept running for a CTest fixture:
# sway on its headless backend, drawn in software, with a keyboard and a
# pointer on its seat. sway will not run as root, so root runs it as nobody.
#
#   scripts/compositor.sh --start DIR SEAT_POINTER   starts it in DIR
#   scripts/compositor.sh --stop DIR                 ends it, removes DIR
#
# DIR then holds what a client needs: "wayland" (the display's socket, for
# WAYLAND_DISPLAY), "ipc" (sway's, for SWAYSOCK) and "client" (a runtime
# directory of the caller's own, for XDG_RUNTIME_DIR).
set -euo pipefail
usage() { echo "usage: $0 --start DIR SEAT_POINTER | --stop DIR" >&2; exit 2; }

stop() {
    local pid
    for pid in $(cat "$1"/pids 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
    [ ! -L "$1/server" ] || rm -rf "$(readlink "$1/server")"
    rm -rf "$1"
}

case ${1:-} in
--stop)
    [ $# -eq 2 ] || usage
    stop "$2"
    exit 0
    ;;
--start) [ $# -eq 3 ] || usage ;;
*) usage ;;
esac
dir=$2
seat_pointer=$3
for tool in sway:sway swaymsg:sway wtype:wtype grim:grim; do
    command -v "${tool%:*}" >/dev/null ||
        { echo "compositor: ${tool%:*} is missing (Debian package ${tool#*:})" >&2; exit 1; }
done

stop "$dir"
mkdir -p "$dir/client"
chmod 700 "$dir/client"
# sway's own directory lies where its user can reach it, whoever owns the
# build tree's parents.
server=$(mktemp -d "${TMPDIR:-/tmp}/apqr-sway.XXXXXX")
ln -s "$server" "$dir/server"
as=()
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$server"
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# Room for the whole window at twice the scale. Windows float at the size
# they ask for, as on a stacking desktop; every other setting is sway's own.
cat >"$server/config" <<'EOF'
xwayland disable
output HEADLESS-1 resolution 2048x1536 position 0 0 scale 1
default_border none
default_floating_border none
for_window [app_id=".*"] floating enable
EOF
setsid "${as[@]}" env -i PATH=/usr/bin:/bin HOME="$server" XDG_RUNTIME_DIR="$server" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$server/config" >"$dir/sway.log" 2>&1 </dev/null &
echo $! >"$dir/pids"
for _ in $(seq 200); do
    socket=$(compgen -G "$dir/server/sway-ipc.*.sock" || true)
    [ -n "$socket" ] && SWAYSOCK=$socket swaymsg -t get_outputs >/dev/null 2>&1 && break
    socket=
    sleep 0.05
done
[ -n "$socket" ] || { echo "compositor: sway did not start" >&2; cat "$dir/sway.log" >&2; stop "$dir"; exit 1; }
ln -s "$socket" "$dir/ipc"
ln -s "$(compgen -G "$dir/server/wayland-*[0-9]" | head -n 1)" "$dir/wayland"

# The seat's keyboard: wtype waiting a day with its keyboard in place (a
# tap of Shift gives it a keymap for the compositor to pass on). Its
# pointer: seat_pointer, until the compositor ends.
export WAYLAND_DISPLAY=$dir/wayland XDG_RUNTIME_DIR=$dir/client
setsid wtype -k Shift_L -s 86400000 </dev/null >/dev/null 2>&1 &
echo $! >>"$dir/pids"
setsid "$seat_pointer" </dev/null >"$dir/seat_pointer.log" 2>&1 &
echo $! >>"$dir/pids"
# Ready once the seat has both (capabilities 3: a pointer and a keyboard).
for _ in $(seq 200); do
    SWAYSOCK=$dir/ipc swaymsg -t get_seats | grep -q '"capabilities": 3' && exit 0
    sleep 0.05
done
echo "compositor: no pointer on the seat" >&2
cat "$dir/seat_pointer.log" >&2
stop "$dir"
exit 1
