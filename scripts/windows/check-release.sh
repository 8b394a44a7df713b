#!/usr/bin/env bash
# Tries the packed Windows release under Wine as a user would: the zip
# unpacked into a folder whose name has a space and an umlaut, and the
# installer run silently over an older version, and while apqr runs, then
# its uninstaller. Nothing from the build is on Wine's search path here: the
# release must bring every DLL it needs.
#
#   check-release.sh OUT_DIR VERSION [BUILD_DIR]
#
# BUILD_DIR, the build the release was packed from (for the older version's
# installer), is OUT_DIR's parent by default, as the windows preset has them.
set -euo pipefail
[ $# -ge 2 ] && [ $# -le 3 ] && [ -d "$1" ] ||
    { echo "usage: $0 OUT_DIR VERSION [BUILD_DIR]" >&2; exit 2; }
command -v unzip >/dev/null || { echo "check-release: unzip is missing (Debian package unzip)" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "$1" && pwd)
version=$2
build=$(cd "${3:-$out/..}" && pwd)
name=apqr-$version-windows-x64
run=("$here/wine-run.sh")
source "$here/../checks.sh"
# "apqr --version" answers with the project's version and success.
answers_version() {
    local answer
    answer=$("${run[@]}" "$1" --version) || return 1
    [ "$answer" = "apqr $version" ] || { echo "   answer: '$answer'" >&2; return 1; }
}
# The window opens and stays: Qt found its platform plugin beside the
# program. What Qt and apqr said on the way is left in $said.
said=
apqr_pid=
starts() {
    said=$place/said.txt
    "${run[@]}" "$1" 2>"$said" &
    apqr_pid=$!
    sleep 8
    if ! kill -0 "$apqr_pid" 2>/dev/null; then
        echo "   apqr.exe ended at once:" >&2
        cat "$said" >&2
        return 1
    fi
}
ends() {
    "${run[@]}" taskkill.exe /f /im apqr.exe >/dev/null 2>&1
    wait "$apqr_pid" || true
}
opens_window() { starts "$1" && ends; }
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
# Settings → Apps names as publisher who holds the copyright in LICENSE.
publisher_shown() {
    local holder answer
    holder=$(sed -n 's/^Copyright (c) [0-9 ,-]*\(.*\)\r$/\1/p' "$out/$name/licenses/apqr-LICENSE.txt")
    answer=$("${run[@]}" reg.exe query "$uninstall_key" /v Publisher | sed -n 's/^ *Publisher *REG_SZ *//p')
    [ -n "$holder" ] && [ "$answer" = "$holder" ] || { echo "   Publisher: '$answer', LICENSE: '$holder'" >&2; return 1; }
}
# What is in the installation folder: names, sizes and change times.
installed_files() { (cd "$target" && find . -printf '%p %s %C@\n' | LC_ALL=C sort); }

echo "-- the zip, unpacked into a folder with a space and an umlaut"
place=$(mktemp -d "${TMPDIR:-/tmp}/apqr-zip.XXXXXX")
trap 'rm -rf "$place"' EXIT
folder="$place/Mein Ordner ü"
mkdir -p "$folder"
unzip -q "$out/$name.zip" -d "$folder"
check "apqr.exe --version from the unpacked zip" answers_version "$folder/$name/apqr.exe"
check "README.md beside apqr.exe, where --help points" test -f "$folder/$name/README.md"
check "the window opens" opens_window "$folder/$name/apqr.exe"
check "Qt's German texts are found" fails grep -q "fehlen in" "$said"
# Without them, the warning shows where Qt looks: the folder beside apqr.exe.
rm "$folder/$name/translations/qtbase_de.qm"
expected=$("${run[@]}" winepath.exe -w "$folder/$name/translations" | tail -n 1)
expected=${expected//\\//}
check "the window opens without Qt's German texts" opens_window "$folder/$name/apqr.exe"
check "they are looked for in $expected" german_texts_missing_in "$expected"

echo "-- the installer, silently, for the current user, over an older version"
local_appdata=$("${run[@]}" cmd.exe /c 'echo %LOCALAPPDATA%' | tail -n 1)
appdata=$("${run[@]}" cmd.exe /c 'echo %APPDATA%' | tail -n 1)
target=$(unix_path "$local_appdata\\Programs\\apqr")
shortcut=$(unix_path "$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\apqr.lnk")
# What an earlier run may have left in the prefix.
rm -rf "$target" "$shortcut"
"${run[@]}" reg.exe delete "$uninstall_key" /f >/dev/null 2>&1 || true

# The older version had a file, in a folder of its own, that this one has no
# more: the upgrade leaves neither behind.
older=$place/older/$name
mkdir -p "$older"
cp -a "$out/$name/." "$older/"
mkdir "$older/imageformats"
echo older >"$older/imageformats/older.dll"
# Packed fast, with zlib instead of LZMA; quietly, but for errors.
check "an older version's installer is packed" "$here/pack.sh" --setup "$build" "$older" \
    "$place/older/apqr-older.exe" -V1 '-XSetCompressor /FINAL zlib'
check "the older version installs" "${run[@]}" "$place/older/apqr-older.exe" /S
check "with its own file" test -f "$target/imageformats/older.dll"
check "the installer succeeds over it" "${run[@]}" "$out/$name-setup.exe" /S
check "the older version's file and folder are gone" test ! -e "$target/imageformats"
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
check "its publisher is LICENSE's copyright holder" publisher_shown
check "the installed apqr.exe --version" answers_version "$target/apqr.exe"

echo "-- the installer and the uninstaller while apqr runs"
check "the installed apqr.exe starts" starts "$target/apqr.exe"
before=$(installed_files || true)
check "the installer refuses silently, with an error" fails "${run[@]}" "$out/$name-setup.exe" /S
# Run in place (_?=), the uninstaller's own exit code comes back.
check "the uninstaller likewise" fails "${run[@]}" "$target/uninstall.exe" /S "_?=$local_appdata\\Programs\\apqr"
check "the installation is untouched" test "$(installed_files)" = "$before"
ends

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
check "the uninstall key is gone" fails has_key

checks_done check-release
echo "check-release: the zip and the installer work"
