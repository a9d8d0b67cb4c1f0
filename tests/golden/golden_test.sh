#!/usr/bin/env bash
# golden_test.sh [--first LINES] GOLDEN[.xz] COMMAND...: what the command
# prints must be the recorded text to the last bit (with --first, the
# record's first LINES lines). Line ends are compared without the CR that
# Windows adds.
set -euo pipefail
lines=""
if [ "$1" = --first ]; then lines=$2; shift 2; fi
golden=$1
shift
actual=$(mktemp) expected=$(mktemp)
trap 'rm -f "$actual" "$expected"' EXIT
# Into a file, not a pipe: node, running a WebAssembly build, drops what it
# cannot write at once to a pipe that is full, and still ends with status 0.
"$@" >"$actual"
sed -i 's/\r$//' "$actual"
case $golden in
    *.xz) xz -dc "$golden" ;;
    *) cat "$golden" ;;
esac | if [ -n "$lines" ]; then sed -n "1,${lines}p"; else cat; fi >"$expected"
if ! cmp -s "$expected" "$actual"; then
    echo "The output differs from $golden (expected <, this build >):"
    diff "$expected" "$actual" | head -n 20
    exit 1
fi
echo "$(wc -l <"$actual") lines match $golden"
