#!/usr/bin/env bash
# steps_usage_test.sh: every step answers --help with its usage, and a call
# it cannot take with a reason, its usage and status 2, before doing anything.
set -euo pipefail
cd "$(dirname "$0")/../.."
failed=0

# expect STEP WRONG_ARGUMENT...: STEP --help prints a usage naming the step,
# and STEP with those arguments is refused.
expect() {
    local step=$1 out status=0
    shift
    out=$("$step" --help 2>&1) || { echo "FAIL: $step --help: status $?"; failed=1; }
    grep -q "$(basename "$step")" <<<"$(head -n 1 <<<"$out")" || { echo "FAIL: $step --help: $out"; failed=1; }
    out=$("$step" "$@" 2>&1) || status=$?
    [ "$status" -eq 2 ] && grep -q "^$(basename "$step"): " <<<"$out" ||
        { echo "FAIL: $step $*: status $status: $out"; failed=1; }
}

expect scripts/debian-lintian a.changes b.changes
expect scripts/debian-package amd64 arm64
expect scripts/guide no-such-command
expect scripts/make-icon
expect scripts/prove-arm-boards no-such-arch
expect scripts/prove-board sparc
expect scripts/prove-clean-systems Bookworm!
expect scripts/prove-release now
expect scripts/prove-reproducible now
expect scripts/release now
expect scripts/release-sums
expect scripts/screenshot only-a-program
expect scripts/upstream-tarball one two
expect scripts/windows-build now
expect ./check now
expect .ci/run now
[ "$failed" -eq 0 ] && echo "every step answers --help and refuses a wrong call"
exit "$failed"
