#!/usr/bin/env bash
# Runs a Windows program under Wine as the Windows build's tests want it:
# in a Wine prefix of its own with fonts, in a virtual desktop on an X
# display, with Qt's variables passed on, and with the program's exit status
# and its output, in Unix line ends. CMake names it as the emulator of the
# Windows build's tests.
#
#   wine-run.sh [--dll-path=DIR:DIR...] PROGRAM.exe [ARGUMENT...]
#   wine-run.sh --prepare   sets up the prefix and keeps a Wine server and
#                           an X display of its own running for it (the
#                           tests' fixture), which saves every program the
#                           seconds of starting them; without it, programs
#                           run on the caller's DISPLAY
#   wine-run.sh --stop      ends that server, what runs under it, and its display
#
#   APQR_WINEPREFIX  the prefix (APQR_CACHE/wine-VERSION-prefix)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cache.sh"
command -v wine >/dev/null || { echo "wine-run: wine is missing (Debian package wine)" >&2; exit 1; }

# One prefix per Wine release: a newer Wine rewrites an older one's prefix,
# which the older then cannot use (Debian 12 and 13 may share the cache).
wine_release=$(wine --version 2>/dev/null | cut -d' ' -f1)
export WINEPREFIX=${APQR_WINEPREFIX:-$APQR_CACHE/$wine_release-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# Wine offers to download its .NET and Internet Explorer stand-ins into a new
# prefix; neither is wanted, and a dialog would wait for ever. A caller's own
# overrides come after, so they add to these.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
ready=$WINEPREFIX/.apqr-ready
# The display --prepare keeps for the prefix's server.
display=$WINEPREFIX.display
display_sh=$(dirname "$0")/../display.sh

# A new prefix, once; the file "ready" marks one that was finished, so that
# an interrupted set-up is started over.
prepare_prefix() {
    [ -f "$ready" ] && return 0
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 8>"$WINEPREFIX.lock"
    flock 8
    if [ ! -f "$ready" ]; then
        rm -rf "$WINEPREFIX"
        wine wineboot --init >/dev/null 2>&1
        # Wine's own fonts (Tahoma is the dialogs' font) are not found in a
        # new prefix; Debian's Liberation fonts, metric-compatible, stand in
        # for Arial, Times New Roman and Courier New.
        cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
        local reg=$WINEPREFIX/drive_c/apqr-settings.reg
        # Every window goes into one virtual desktop, which manages the
        # windows as the tests expect of a desktop. A crash ends the program
        # with a report instead of waiting for a click on Wine's dialog.
        cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1280x1024"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
        wine regedit /S 'C:\apqr-settings.reg' >/dev/null 2>&1
        rm -f "$reg"
        wineserver -w
        touch "$ready"
    fi
    exec 8>&-
}

case ${1:-} in
--prepare)
    mkdir -p "$(dirname "$WINEPREFIX")"
    "$display_sh" --stop "$display"
    "$display_sh" --start "$display"
    source "$display"
    export DISPLAY
    prepare_prefix
    # Detached from the caller's pipes, or ctest would wait for them: the
    # server, and the services and the desktop that Wine's start-up brings,
    # which would otherwise come with the first test and hold on to its
    # output until the server ends.
    setsid wineserver -p </dev/null >/dev/null 2>&1 &
    setsid wine wineboot </dev/null >/dev/null 2>&1
    exit 0
    ;;
--stop)
    wineserver -k 2>/dev/null || true
    "$display_sh" --stop "$display"
    exit 0
    ;;
esac

dll_path=
if [[ ${1:-} == --dll-path=* ]]; then
    dll_path=${1#--dll-path=}
    shift
fi
if [ $# -eq 0 ] || [[ $1 == -* ]]; then
    echo "usage: $0 [--dll-path=DIR:DIR...] PROGRAM.exe [ARGUMENT...] | --prepare | --stop" >&2
    exit 2
fi

# The display --prepare keeps, else the caller's, else one for this run
# alone (as when ctest lists a test program's tests before any fixture).
own_display=
if [ -f "$display" ] && kill -0 "$(sed -n 's/.* XVFB=//p' "$display")" 2>/dev/null; then
    source "$display"
elif [ -z "${DISPLAY:-}" ]; then
    own_display=$(mktemp)
    # Its server goes with it, so that no later run meets a desktop on a
    # display that is gone.
    trap 'wineserver -k 2>/dev/null; "$display_sh" --stop "$own_display"' EXIT
    "$display_sh" --start "$own_display"
    source "$own_display"
fi
export DISPLAY
prepare_prefix

# Wine names files in the Unix locale's character set; without UTF-8 a folder
# named with an umlaut would not be found.
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
    export LC_ALL=C.UTF-8
fi
# Qt 6.8 finds fonts through DirectWrite, which in Wine does not take the
# replacements above (Liberation for Arial and Times New Roman): the window
# tests would get a 13 px stand-in for every font. Through GDI, Qt 6.4's
# default, they are found. (Windows itself has those fonts.)
if [ "${QT_QPA_PLATFORM:-}" = windows ]; then
    export QT_QPA_PLATFORM=windows:fontengine=gdi
fi
# Wine hands no QT_ variable to the program, but passes WINEQT_X on as QT_X.
while IFS= read -r name; do
    export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
# Qt Test and qDebug write to the debugger channel on Windows unless told so.
export WINEQT_FORCE_STDERR_LOGGING=1

if [ -n "$dll_path" ]; then
    winepath=
    IFS=: read -ra dirs <<<"$dll_path"
    for dir in "${dirs[@]}"; do
        [ -n "$dir" ] || continue
        winepath+="Z:${dir//\//\\};"
    done
    export WINEPATH="$winepath${WINEPATH:-}"
fi

# Windows' C runtime ends its lines with CR LF.
set +e
wine "$@" 2> >(sed 's/\r$//' >&2) | sed 's/\r$//'
status=${PIPESTATUS[0]}
wait
exit "$status"
