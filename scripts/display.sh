#!/usr/bin/env bash
# The one place that starts an X server (Xvfb) for the tests: around a
# command, or kept for a CTest fixture. With --atspi the command also gets a
# session bus of its own with the AT-SPI bus on it and Qt's accessibility
# bridge switched on, the way a screen reader meets the program on Linux.
# Local only, so the server's access control is left off. The screen holds
# the whole window at twice the scale.
#
#   scripts/display.sh [--atspi] COMMAND...   COMMAND on a new display, ended after it
#   scripts/display.sh --start FILE           a display kept running; FILE gets its name
#   scripts/display.sh --stop FILE            ends the display FILE names
set -euo pipefail
usage() { echo "usage: $0 [--atspi] COMMAND... | --start FILE | --stop FILE" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "display: Xvfb is missing (Debian package xvfb)" >&2; exit 1; }

# start LOG: starts a server, sets DISPLAY and xvfb (its process). Two servers
# starting at the same moment could pick the same number, so starts take
# turns until the server has claimed its display.
start() {
    local named
    named=$(mktemp)
    # Shared by every user of the machine: whoever made the file, a lock
    # needs only to read it.
    local lock=${TMPDIR:-/tmp}/apqr-xvfb-start.lock
    { exec 4>>"$lock"; } 2>/dev/null || exec 4<"$lock"
    flock 4
    setsid Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp -ac -noreset \
        3>"$named" >/dev/null 2>"$1" 4>&- </dev/null &
    xvfb=$!
    for _ in $(seq 200); do
        [ -s "$named" ] && break
        sleep 0.05
    done
    exec 4>&-
    DISPLAY=:$(head -n 1 "$named")
    rm -f "$named"
    [ "$DISPLAY" != : ] || { echo "display: Xvfb did not start" >&2; cat "$1" >&2; return 1; }
    export DISPLAY
    # It names its display a moment before it lets clients in. (-noreset:
    # without it the server starts over whenever its last client leaves.)
    for _ in $(seq 200); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.05
    done
}

case ${1:-} in
'') usage ;;
--start)
    [ $# -eq 2 ] || usage
    start /dev/null
    echo "DISPLAY=$DISPLAY XVFB=$xvfb" >"$2"
    exit 0
    ;;
--stop)
    [ $# -eq 2 ] || usage
    [ -f "$2" ] || exit 0
    xvfb=$(sed -n 's/.* XVFB=//p' "$2")
    kill "$xvfb" 2>/dev/null || true
    rm -f "$2"
    exit 0
    ;;
esac

atspi=
if [ "$1" = --atspi ]; then
    atspi=yes
    shift
fi
[ $# -gt 0 ] || usage
log=$(mktemp)
xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -f "$log"' EXIT
start "$log"
status=0
if [ -n "$atspi" ]; then
    export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    # shellcheck disable=SC2016 # expanded by the session's shell
    dbus-run-session -- bash -c '
        /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
        trap "kill $! 2>/dev/null" EXIT
        "$@"' bash "$@" || status=$?
else
    "$@" || status=$?
fi
if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "display: Xvfb on $DISPLAY ended before the command did" >&2
    cat "$log" >&2
fi
exit "$status"
