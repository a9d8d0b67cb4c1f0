#!/usr/bin/env bash
# steps_usage_test.sh: every step answers --help with its usage, and a call
# it cannot take with a reason, its usage and status 2, before doing anything.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/test_lib.sh

# answers STEP WRONG_ARGUMENT...: STEP --help prints a usage naming the
# step, and STEP with those arguments is refused.
answers() {
    local step=$1 out status=0
    shift
    out=$("$step" --help 2>&1) || bad "$step --help: status $?"
    grep -q "$(basename "$step")" <<<"$(head -n 1 <<<"$out")" || bad "$step --help: $out"
    out=$("$step" "$@" 2>&1) || status=$?
    [ "$status" -eq 2 ] && grep -q "^$(basename "$step"): " <<<"$out" ||
        bad "$step $*: status $status: $out"
}

answers scripts/debian-check a.changes b.changes
answers scripts/debian-package amd64 arm64
answers scripts/guide no-such-command
answers scripts/make-icon
answers scripts/prove-arm-boards no-such-arch
answers scripts/board-image sparc
answers scripts/prove-board sparc
answers scripts/prove-developer-guides Bookworm!
answers scripts/prove-user-guides trixie no-such-reader
answers scripts/prove-release now
answers scripts/prove-reproducible now
answers scripts/release now
answers scripts/release-sums
answers scripts/screenshot only-a-program
answers scripts/upstream-tarball one two
answers scripts/windows-build now
answers scripts/windows-freeglut now
answers ./check now
answers .ci/run now
finish "every step answers --help and refuses a wrong call"
