#!/usr/bin/env bash
# Packs the Windows release from the windows preset's build: a folder with
# apqr.exe and everything it loads, zipped, and an NSIS installer of the same
# folder.
#
#   pack.sh BUILD_DIR QT_PREFIX OUT_DIR
#   pack.sh --setup BUILD_DIR STAGE SETUP_EXE [MAKENSIS_OPTION...]
#                       only the installer, of the folder STAGE (how
#                       check-release.sh makes an older version to upgrade)
#
# Writes OUT_DIR/apqr-VERSION-windows-x64/, its .zip and
# apqr-VERSION-windows-x64-setup.exe; VERSION is the project's, as the
# build tells it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
usage() { echo "usage: $0 BUILD_DIR QT_PREFIX OUT_DIR | $0 --setup BUILD_DIR STAGE SETUP_EXE [OPTION...]" >&2; exit 2; }
for tool in makensis:nsis zip:zip x86_64-w64-mingw32-objdump:binutils-mingw-w64-x86-64; do
    command -v "${tool%%:*}" >/dev/null ||
        { echo "pack: ${tool%%:*} is missing (Debian package ${tool#*:})" >&2; exit 1; }
done

# The installer of the folder $2, as $3, with what the build $1 says of the
# program (and makensis' options from $4 on): every file by name, so that the
# uninstaller removes exactly what was installed and nothing a user put
# beside it.
make_setup() {
    local build=$1 stage=$2 setup=$3 nsis
    nsis=$(mktemp -d "${TMPDIR:-/tmp}/apqr-nsis.XXXXXX")
    (cd "$stage" && find . -type d | LC_ALL=C sort) | while read -r dir; do
        dir=${dir#.}
        echo "SetOutPath \"\$INSTDIR${dir//\//\\}\""
        find "$stage$dir" -maxdepth 1 -type f | LC_ALL=C sort | while read -r file; do
            echo "File \"$file\""
        done
    done >"$nsis/install.nsh"
    {
        (cd "$stage" && find . -type f | LC_ALL=C sort) | while read -r file; do
            file=${file#.}
            echo "Delete \"\$INSTDIR${file//\//\\}\""
        done
        (cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while read -r dir; do
            dir=${dir#.}
            echo "RMDir \"\$INSTDIR${dir//\//\\}\""
        done
    } >"$nsis/uninstall.nsh"
    local status=0
    makensis -V2 -NOCD -INPUTCHARSET UTF8 "${@:4}" \
        -DVERSION="$(<"$build/version")" -DPROGRAM="$build/app/apqr-setup.nsh" \
        -DSIZE_KB="$(du -sk "$stage" | cut -f1)" \
        -DINSTALL_FILES="$nsis/install.nsh" -DUNINSTALL_FILES="$nsis/uninstall.nsh" \
        -DOUTFILE="$setup" "$root/packaging/apqr.nsi" || status=$?
    rm -rf "$nsis"
    return "$status"
}

if [ "${1:-}" = --setup ]; then
    [ $# -ge 4 ] || usage
    make_setup "$(cd "$2" && pwd)" "$(cd "$3" && pwd)" "${@:4}"
    exit
fi

[ $# -eq 3 ] && [ -f "$1/version" ] && [ -d "$2" ] || usage
build=$(cd "$1" && pwd)
qt=$2
mkdir -p "$3"
out=$(cd "$3" && pwd)
mingw=x86_64-w64-mingw32

version=$(<"$build/version")
name=apqr-$version-windows-x64
stage=$out/$name
rm -rf "$stage" "$out/$name.zip" "$out/$name-setup.exe"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations" "$stage/licenses"

cp "$build/app/apqr.exe" "$stage/"
# The platform plugin, and the styles: Qt looks for plugins in the folders
# beside the program too.
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/"*.dll "$stage/styles/"

# Every DLL the program and the plugins load, found in the folders of Qt's
# and MinGW's DLLs that the build runs its tests with (cmake/Windows.cmake);
# the rest (KERNEL32.dll and the like) are Windows' own.
IFS=: read -ra dll_dirs <"$build/windows-dll-path"
queue=("$stage/apqr.exe" "$stage"/platforms/*.dll "$stage"/styles/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r dll; do
        [ -e "$stage/$dll" ] && continue
        for dir in "${dll_dirs[@]}"; do
            if [ -f "$dir/$dll" ]; then
                cp "$dir/$dll" "$stage/"
                queue+=("$stage/$dll")
                break
            fi
        done
    done < <("$mingw-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec "$mingw-strip" --strip-unneeded {} +

# Qt's German texts. With Qt's DLLs beside the program, Qt takes the
# program's folder as its prefix, so QLibraryInfo reports the translations/
# folder there, wherever it is unpacked; no qt.conf is needed.
cp "$qt/translations/qtbase_de.qm" "$stage/translations/"

crlf() { sed 's/\r*$/\r/' "$1"; }
# The manual, where apqr --help points on Windows.
crlf "$root/README.md" >"$stage/README.md"

# The licences, and where the libraries came from.
crlf "$root/LICENSE" >"$stage/licenses/apqr-LICENSE.txt"
crlf /usr/share/common-licenses/LGPL-3 >"$stage/licenses/LGPL-3.txt"
crlf /usr/share/common-licenses/GPL-3 >"$stage/licenses/GPL-3.txt"
# Every package built from qt6-base carries its copyright file; the tools'
# package has the same name on Debian 12 and 13 (the library's got "t64").
crlf /usr/share/doc/qt6-base-dev-tools/copyright >"$stage/licenses/qt6-base-copyright.txt"
crlf /usr/share/doc/gcc-mingw-w64-base/copyright >"$stage/licenses/gcc-mingw-w64-copyright.txt"
crlf /usr/share/doc/mingw-w64-common/copyright >"$stage/licenses/mingw-w64-copyright.txt"
qt_source=$(cat "$qt/debian-source")
gcc_source=$(dpkg-query -W -f='${source:Package} ${source:Version} (${Package} ${Version})' gcc-mingw-w64-x86-64-posix-runtime)
mingw_source=$(dpkg-query -W -f='${source:Package} ${source:Version}' mingw-w64-x86-64-dev)
sed 's/$/\r/' >"$stage/licenses/README.txt" <<NOTE
apqr $version for Windows x86-64

apqr itself: MIT licence, apqr-LICENSE.txt.

Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins in platforms\ and
styles\ are Qt, built for Windows from Debian's source package
$qt_source with Debian's patches and no others, under the
GNU Lesser General Public Licence version 3, LGPL-3.txt, which builds on
GPL-3.txt. Its source: "apt-get source ${qt_source/ /=}" on Debian, or
any Debian mirror under pool/main/q/qt6-base/. It contains Qt's own copies
of FreeType, HarfBuzz, libpng, libjpeg, PCRE2, zlib and others; Debian's
record of every file's authors and licences is qt6-base-copyright.txt.
translations\qtbase_de.qm comes from Debian's package qt6-translations-l10n.

libstdc++-6.dll, libgcc_s_seh-1.dll and libssp-0.dll are GCC's run-time
libraries (GPL-3 with the GCC Runtime Library Exception), from Debian's
source package $gcc_source, gcc-mingw-w64-copyright.txt.
libwinpthread-1.dll is MinGW-w64's, from Debian's source package
$mingw_source, mingw-w64-copyright.txt.
NOTE

# The same date on every file, so that the same commit packs the same zip.
stamp=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)
find "$stage" -exec touch -h -d "@$stamp" {} +
(cd "$out" && find "$name" | LC_ALL=C sort | zip -q -X -9 "$name.zip" -@)

make_setup "$build" "$stage" "$out/$name-setup.exe"

echo "pack: $(du -sh "$stage" | cut -f1) in $stage"
ls -l "$out/$name.zip" "$out/$name-setup.exe"
