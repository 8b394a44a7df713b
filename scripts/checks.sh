# The one pass/fail harness of the install and the release checks, sourced
# by both: every check runs and says ok or FAIL, and the run ends failed if
# any did.
# shellcheck shell=bash
failures=0
pass() { printf '  ok    %s\n' "$1"; }
fail() { printf '  FAIL  %s\n' "$1"; failures=$((failures + 1)); }
# check WHAT COMMAND...: COMMAND's standard output is dropped, what it says
# of a failure on standard error stays.
check() {
    local what=$1
    shift
    if "$@" >/dev/null; then pass "$what"; else fail "$what"; fi
}
fails() { ! "$@"; }
# checks_done NAME: ends the run, failed if a check was.
checks_done() {
    [ "$failures" -eq 0 ] || { echo "$1: $failures check(s) failed" >&2; exit 1; }
}
