# shellcheck shell=bash
# Sourced by the shell tests: a test says what held and what did not, and
# ends with its verdict, finish, as its last command.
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

# finish [SUMMARY]: the test's verdict: SUMMARY when everything held, and a
# status that is the test's own as its last command (set -e ends it there on 1).
finish() {
    [ "$failed" -ne 0 ] || [ $# -eq 0 ] || echo "$*"
    return "$failed"
}
