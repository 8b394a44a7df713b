#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing.
# A name ending in "?" is wanted only where the release's archive has that
# package, and of "A|B" the first the archive has, so that one list serves
# releases that split or name a package differently.
# Quiet and quick when everything is there already.
set -euo pipefail
for pkg; do
    [[ $pkg != -* ]] || { echo "usage: $0 PACKAGE[?]|PACKAGE|PACKAGE... ..." >&2; exit 2; }
done

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

installed() { [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = 'install ok installed' ]; }
# The archive offers a version of it to install. (Read whole: grep -q would
# stop reading early, and pipefail take apt-cache's broken pipe for a no.)
offered() { grep -q 'Candidate: [^(]' <<<"$(apt-cache policy "$1" 2>/dev/null)"; }

missing=()
optional=()
choices=()
for pkg in "$@"; do
    if [[ $pkg == *'|'* ]]; then
        IFS='|' read -ra names <<<"$pkg"
        for name in "${names[@]}"; do installed "$name" && continue 2; done
        choices+=("$pkg")
        continue
    fi
    name=${pkg%\?}
    installed "$name" && continue
    if [ "$name" = "$pkg" ]; then missing+=("$name"); else optional+=("$name"); fi
done
[ ${#missing[@]} -eq 0 ] && [ ${#optional[@]} -eq 0 ] && [ ${#choices[@]} -eq 0 ] && exit 0

updated=
update() {
    [ -n "$updated" ] && return 0
    "${sudo[@]}" apt-get update -qq
    updated=yes
}
# Whether the archive has an optional package is read from the package
# lists; a machine that has none yet (a fresh image) fetches them first.
if [ ${#missing[@]} -ne 0 ] || ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
    update
fi
for name in "${optional[@]}"; do
    if offered "$name"; then missing+=("$name"); fi
done
for pkg in "${choices[@]}"; do
    IFS='|' read -ra names <<<"$pkg"
    for name in "${names[@]}" ''; do
        [ -n "$name" ] || { echo "install-deps: the archive has none of $pkg" >&2; exit 1; }
        if offered "$name"; then missing+=("$name"); break; fi
    done
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
update
# dpkg's line for every package unpacked would bury the rest of a log; apt
# says what failed on standard error.
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
