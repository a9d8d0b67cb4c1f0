#!/usr/bin/env bash
# golden_judge_test.sh: golden_test.sh, which every golden record leans on,
# passes the record as it stands (with Windows' line ends too) and refuses
# each spoilt copy: a changed digit, a line lost at the end, a line more, a
# CR inside a line, and the right text from a command that then fails; and
# it reads a command's output whole when nothing drains it as it comes.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/test_lib.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seq 1 100000 | sed 's/^/glVertex2f(0.5, /; s/$/)/' >"$work/record.txt"
xz -k "$work/record.txt"

# judged EXPECTED COMMAND: golden_test.sh's verdict on the command's output
# against the record is EXPECTED (pass or fail).
judged() {
    local expected=$1 verdict=pass
    shift
    tests/golden/golden_test.sh "$work/record.txt.xz" bash -c "$1" >"$work/out" 2>&1 || verdict=fail
    [ "$verdict" = "$expected" ] || bad "golden_test.sh gave $verdict, not $expected, for: $1 ($(head -n 3 "$work/out"))"
}

record=$work/record.txt
judged pass "cat $record"
judged pass "sed 's/\$/\\r/' $record"
judged fail "sed '5000s/0.5/0.6/' $record"
judged fail "sed '\$d' $record"
judged fail "cat $record; echo glEnd\(\)"
judged fail "sed '7s/, /,\\r /' $record"
judged fail "cat $record; exit 1"
ok "the record passes, and each spoilt copy fails"

# A writer that, like node running a WebAssembly build, gives up on what a
# full pipe does not take at once, and still ends well: here the record in
# one write, more than a pipe holds, which a file takes whole.
judged pass "perl -MFcntl -e 'fcntl(STDOUT, F_SETFL, fcntl(STDOUT, F_GETFL, 0) | O_NONBLOCK);
    local \$/; open(R, \"<\", \"$record\"); my \$text = <R>; syswrite(STDOUT, \$text)'"
ok "the output is read whole from a writer that does not wait for the reader"

finish "golden_test.sh passes the record and refuses each spoilt copy"
