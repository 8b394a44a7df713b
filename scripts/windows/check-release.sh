#!/usr/bin/env bash
# Tries the packed Windows release under Wine as a user would: the zip
# unpacked into a folder whose name has a space and an umlaut, and the
# installer run silently, then its uninstaller. Nothing from the build is on
# Wine's search path here: the release must bring every DLL it needs.
#
#   check-release.sh OUT_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "$1" && pwd)
version=$2
name=apqr-$version-windows-x64
run=("$here/wine-run.sh")
failures=0

check() {
    if "${@:2}"; then echo "   ok: $1"; else echo "   FAILED: $1" >&2; failures=$((failures + 1)); fi
}
# "apqr --version" answers with the project's version and success.
answers_version() {
    local answer
    answer=$("${run[@]}" "$1" --version) || return 1
    [ "$answer" = "apqr $version" ] || { echo "   answer: '$answer'" >&2; return 1; }
}
# The window opens and stays: Qt found its platform plugin beside the
# program. What Qt and apqr said on the way is left in $said.
said=
opens_window() {
    said=$place/said.txt
    "${run[@]}" "$1" 2>"$said" &
    local pid=$!
    sleep 8
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "   apqr.exe ended at once:" >&2
        cat "$said" >&2
        return 1
    fi
    "${run[@]}" taskkill.exe /f /im apqr.exe >/dev/null 2>&1
    wait "$pid" || true
}
# apqr warns when Qt's German texts are missing, naming the folder it looked
# in: QLibraryInfo's translations path.
# Qt writes its messages in the program's ANSI code page: UTF-8, as apqr.exe's
# manifest asks, where Wine follows it, else Wine's 1252.
german_texts_missing_in() {
    grep -qF "fehlen in $1" "$said" ||
        iconv -f WINDOWS-1252 -t UTF-8 "$said" | grep -qF "fehlen in $1" ||
        { cat "$said" >&2; return 1; }
}
unix_path() { "${run[@]}" winepath.exe -u "$1" | tail -n 1; }
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\apqr'
has_key() { "${run[@]}" reg.exe query "$uninstall_key" >/dev/null 2>&1; }

echo "-- the zip, unpacked into a folder with a space and an umlaut"
place=$(mktemp -d "${TMPDIR:-/tmp}/apqr-zip.XXXXXX")
trap 'rm -rf "$place"' EXIT
folder="$place/Mein Ordner ü"
mkdir -p "$folder"
unzip -q "$out/$name.zip" -d "$folder"
check "apqr.exe --version from the unpacked zip" answers_version "$folder/$name/apqr.exe"
check "the window opens" opens_window "$folder/$name/apqr.exe"
check "Qt's German texts are found" eval '! grep -q "fehlen in" "$said"'
# Without them, the warning shows where Qt looks: the folder beside apqr.exe.
rm "$folder/$name/translations/qtbase_de.qm"
expected=$("${run[@]}" winepath.exe -w "$folder/$name/translations" | tail -n 1)
expected=${expected//\\//}
check "the window opens without Qt's German texts" opens_window "$folder/$name/apqr.exe"
check "they are looked for in $expected" german_texts_missing_in "$expected"

echo "-- the installer, silently, for the current user"
local_appdata=$("${run[@]}" cmd.exe /c 'echo %LOCALAPPDATA%' | tail -n 1)
appdata=$("${run[@]}" cmd.exe /c 'echo %APPDATA%' | tail -n 1)
target=$(unix_path "$local_appdata\\Programs\\apqr")
shortcut=$(unix_path "$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\apqr.lnk")
# What an earlier run may have left in the prefix.
rm -rf "$target" "$shortcut"
"${run[@]}" reg.exe delete "$uninstall_key" /f >/dev/null 2>&1 || true

check "the installer succeeds" "${run[@]}" "$out/$name-setup.exe" /S
installed_all() {
    local file
    while read -r file; do
        [ -f "$target/$file" ] || { echo "   missing: $file" >&2; return 1; }
    done < <(cd "$out/$name" && find . -type f)
    [ -f "$target/uninstall.exe" ]
}
check "every file of the release in $target" installed_all
check "a Start-menu entry" test -f "$shortcut"
check "the uninstaller registered under HKCU" has_key
check "the installed apqr.exe --version" answers_version "$target/apqr.exe"

echo "-- the uninstaller, silently"
# It copies itself away and returns at once; the copy does the work, the
# registry key last.
check "the uninstaller starts" "${run[@]}" "$target/uninstall.exe" /S
for _ in $(seq 60); do
    [ ! -e "$target" ] && ! has_key && break
    sleep 1
done
check "the installation folder is gone" test ! -e "$target"
check "the Start-menu entry is gone" test ! -e "$shortcut"
check "the uninstall key is gone" eval '! has_key'

[ "$failures" -eq 0 ] || { echo "check-release: $failures checks failed" >&2; exit 1; }
echo "check-release: the zip and the installer work"
