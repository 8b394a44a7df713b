#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test and gate: the format
# check, the release build's unit and window tests, clang-tidy, the whole
# suite once more under ASan/LSan/UBSan, a bounded fuzzing run, the coverage
# floor, and the install and package checks. Every build treats warnings as
# errors.
#
#   ./test.sh                  every gate
#   ./test.sh --skip-repeated  without the gates that judge alike on Debian
#                              12 and 13 (formatting and clang-tidy from the
#                              same LLVM, fuzzing, the coverage floor): for
#                              the second release of a run that has passed
#                              them on the first, as .ci/run does
set -euo pipefail
cd "$(dirname "$0")"
every_gate=yes
case ${1:-} in
'') ;;
--skip-repeated) every_gate= ;;
*) echo "usage: $0 [--skip-repeated]" >&2; exit 2 ;;
esac
source scripts/packages.sh
packages=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
[ -n "$every_gate" ] && packages+=("${GATE_PACKAGES[@]}" "${COVERAGE_PACKAGES[@]}")
scripts/install-deps.sh "${packages[@]}"

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

source scripts/steps.sh
if [ -z "$every_gate" ]; then
    echo "test.sh --skip-repeated: no formatting check, clang-tidy, fuzzing or coverage floor here; they judge alike on Debian 12 and 13 and run on the other release"
fi

if [ -n "$every_gate" ]; then
    step "Formatting (clang-format $LLVM_VERSION)"
    scripts/check-format.sh
fi

step "Release build and tests"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

if [ -n "$every_gate" ]; then
    step "Static analysis (clang-tidy $LLVM_VERSION)"
    scripts/check-tidy.sh
fi

step "Whole suite under AddressSanitizer, LeakSanitizer and UBSan"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

if [ -n "$every_gate" ]; then
    step "Fuzzing the text readers and the board pipeline"
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$jobs"
    scripts/run-fuzzers.sh "${APQR_FUZZ_SECONDS:-60}"

    step "Line and branch coverage, at least 95 % of the lines of core/ and ui/"
    scripts/coverage.sh --floor 95
fi

if [ -x scripts/check-install.sh ]; then
    step "Install rules and package"
    scripts/check-install.sh
fi

step_summary
echo "All tests passed."
