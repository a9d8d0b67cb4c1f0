#!/usr/bin/env bash
# steps_usage_test.sh: every step answers --help with its usage, and a call
# it cannot take with a reason, its usage and status 2, before doing anything;
# and each keeps its one shape: its functions first, then main "$@" (or a
# case over its commands) last; and no shell file keeps a function nobody
# calls.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/test_lib.sh

# ends_with_main STEP: the step's last line runs its main or ends its case.
ends_with_main() {
    [[ "$(tail -n 1 "$1")" =~ ^(main\ \"\$@\"|esac)$ ]] || bad "$1 does not end with main \"\$@\""
}

# unused FILE...: each function defined in the files that no line of them
# but its definition and comments names; a reader's, prove_READER, is called
# by the reader's name (prove_debian_clone as debian-clone).
unused() {
    local function called reader uses
    while read -r function; do
        called=$function reader=${function#prove_}
        [[ $function != prove_* ]] || called="$function\|${reader//_/-}"
        # Counted, not -q: a grep that stops early breaks the pipe before it.
        uses=$(grep -hw "$called" "$@" | grep -v "^ *#" | grep -cvx "$function() [{(].*" || true)
        [ "$uses" -gt 0 ] || echo "$function"
    done < <(sed -n 's/^\([a-z_]*\)() [{(].*/\1/p' "$@" | sort -u); wait $!
}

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
    ends_with_main "$step"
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
ends_with_main ./run # its arguments are the program's

fixture=$(mktemp)
trap 'rm -f "$fixture"' EXIT
printf '%s\n' 'called() {' '    true' '}' '# forgotten: never called' 'forgotten() (' '    called' ')' \
    'prove_reader() {' '    true' '}' 'prove_readers reader' 'prove_lost_reader() {' '    true' '}' >"$fixture"
[ "$(unused "$fixture" | paste -sd ' ')" = "forgotten prove_lost_reader" ] || bad "the unused functions found in the fixture: $(unused "$fixture")"
mapfile -t shell_files < <(grep -rlE '^#!(/usr/bin/env |/bin/)(ba)?sh|shellcheck shell=' .ci check run scripts tests debian); wait $!
dead=$(unused "${shell_files[@]}")
[ -z "$dead" ] || bad "functions that nothing calls: $dead"
finish "every step answers --help, refuses a wrong call and ends with its main; every function is called"
