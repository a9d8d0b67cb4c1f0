#!/usr/bin/env bash
# logs_keep_every_line_test.sh: a step's log (logged) keeps every line in
# the order said, the step's folder last, when a step it runs shows its
# output through last_line, a second writer of the same log: the proofs
# take a step's folder from its log's last line.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/test_lib.sh
. scripts/system.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A step that says more than the one that runs it says after it.
inner() { printf 'a line the inner step says at length, %s\n' 1 2 3; echo /inner/folder; }
outer() { local folder; folder=$(inner | last_line); echo "took $folder"; echo /outer/folder; }
logged "$work/step.log" outer
printf 'a line the inner step says at length, %s\n' 1 2 3 >"$work/expected"
printf '%s\n' /inner/folder "took /inner/folder" /outer/folder >>"$work/expected"
diff "$work/expected" "$work/step.log" || bad "the log lost or overwrote lines (above: what was said, then the log)"
finish "a step's log holds every line, in order, its folder last"
