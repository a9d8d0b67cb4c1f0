#!/usr/bin/env bash
# ends_with.sh STATUS PATTERN COMMAND [ARG]...: runs the command and passes
# when it ends with STATUS and prints a line matching PATTERN (a bash
# extended regular expression), so that a verdict is judged by its status
# as well as by its words.
set -uo pipefail
expected=$1 pattern=$2
shift 2
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
matched=false
while IFS= read -r line; do
    [[ $line =~ $pattern ]] && matched=true
done <<<"$output"
if [ "$status" -ne "$expected" ]; then
    echo "FAIL: it ended with status $status, not $expected"
    exit 1
fi
if ! "$matched"; then
    echo "FAIL: no line matches $pattern"
    exit 1
fi
echo "ok: status $expected, and a line matches $pattern"
