#!/usr/bin/env bash
# golden_test.sh GOLDEN[.xz] COMMAND...: what the command prints must be
# the recorded text to the last bit. Line ends are compared without the CR
# that Windows adds.
set -euo pipefail
golden=$1
shift
actual=$(mktemp) expected=$(mktemp)
trap 'rm -f "$actual" "$expected"' EXIT
"$@" | tr -d '\r' >"$actual"
case $golden in
    *.xz) xz -dc "$golden" >"$expected" ;;
    *) cat "$golden" >"$expected" ;;
esac
if ! cmp -s "$expected" "$actual"; then
    echo "The output differs from $golden (expected <, this build >):"
    diff "$expected" "$actual" | head -n 20
    exit 1
fi
echo "$(wc -l <"$actual") lines match $golden"
