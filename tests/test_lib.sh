# shellcheck shell=bash
# Sourced by the shell tests: a test says what held and what did not, and
# ends failed when anything did not.
failed=0

# ok WHAT: WHAT held.
ok() {
    echo "ok: $*"
}

# bad WHAT: WHAT did not hold; the test goes on, and fails at its end.
bad() {
    echo "FAIL: $*"
    failed=1
}

# finish [SUMMARY]: ends the test: with SUMMARY when everything held, else failed.
finish() {
    [ "$failed" -ne 0 ] || [ $# -eq 0 ] || echo "$*"
    exit "$failed"
}
