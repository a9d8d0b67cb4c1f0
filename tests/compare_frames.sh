#!/usr/bin/env bash
# compare_frames.sh FRAME_LOG GOLDEN.xz: the frames this build draws must be
# the recorded ones to the last bit.
set -euo pipefail
log=$1 golden=$2
actual=$(mktemp) expected=$(mktemp)
trap 'rm -f "$actual" "$expected"' EXIT
"$log" >"$actual"
xz -dc "$golden" >"$expected"
if ! cmp -s "$expected" "$actual"; then
    echo "The frames differ from $golden (expected <, this build >):"
    diff "$expected" "$actual" | head -n 20
    exit 1
fi
echo "$(grep -c '^frame ' "$actual") frames match $golden"
