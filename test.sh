#!/usr/bin/env bash
# The README's test command: installs what is missing, then runs each gate as
# the CMake workflow preset of its name (CMakePresets.json), in order, and
# says how long each took. Every build treats warnings as errors.
#
#   ./test.sh                   every gate of this machine: format, release
#                               (build and every test), tidy, sanitize (every
#                               test under ASan, LSan and UBSan), fuzz,
#                               coverage (with its floor) and package (the
#                               install and the Debian package)
#   ./test.sh --skip-repeated   without format, tidy, fuzz and coverage, which
#                               judge alike on Debian 12 and 13: for the
#                               second release of a run, as .ci/run does
#   ./test.sh GATE...           those gates, e.g. ./test.sh windows (the
#                               Windows release: built, tested under Wine,
#                               packed and tried)
#   ./test.sh --install-only …  installs what those gates need, nothing more
set -euo pipefail
cd "$(dirname "$0")"
usage() { echo "usage: $0 [--install-only] [--skip-repeated] [GATE...]" >&2; exit 2; }
every=(format release tidy sanitize fuzz coverage package)
repeated=" format tidy fuzz coverage "
install_only=
skip_repeated=
gates=()
for arg; do
    case $arg in
    --install-only) install_only=yes ;;
    --skip-repeated) skip_repeated=yes ;;
    -*) usage ;;
    *) [[ " ${every[*]} windows " == *" $arg "* ]] || usage; gates+=("$arg") ;;
    esac
done
if [ ${#gates[@]} -eq 0 ] || [ -n "$skip_repeated" ]; then
    for gate in "${every[@]}"; do
        [ -n "$skip_repeated" ] && [[ $repeated == *" $gate "* ]] && continue
        gates+=("$gate")
    done
fi

source scripts/packages.sh
mapfile -t packages < <(gate_packages "${gates[@]}" | awk '!seen[$0]++')
scripts/install-deps.sh "${packages[@]}"
[ -z "$install_only" ] || exit 0
[ -z "$skip_repeated" ] ||
    echo "test.sh --skip-repeated: no$repeated; they judge alike on Debian 12 and 13 and ran on the other release"

export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
begun=$SECONDS
times=()
for gate in "${gates[@]}"; do
    echo "== $gate"
    start=$SECONDS
    cmake --workflow --preset "$gate"
    times+=("$(printf '%4ds  %s' $((SECONDS - start)) "$gate")")
done
echo "Seconds per gate:"
printf '%s\n' "${times[@]}"
echo "All gates passed in $((SECONDS - begun)) s: ${gates[*]}"
