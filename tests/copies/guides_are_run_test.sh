#!/usr/bin/env bash
# guides_are_run_test.sh: every command block of the guides is run by a proof
# or marked as not run here (scripts/guide check), the check first held to a
# small tree: a block no proof runs, a name given twice, a block named only in
# a proof's comment, and a block a proof does run.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/test_lib.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/docs" "$work/scripts" "$work/.ci"
printf '%s\n' '# Fixture' '```sh proof=shown' 'true' '```' '```sh proof=never' 'true' '```' \
    '```sh proof=twice' 'true' '```' '```sh proof=twice' 'true' '```' '```sh proof=commented' 'true' '```' \
    '```sh' 'true' '```' >"$work/docs/guide.md"
printf '%s\n' '# A step' 'scripts/guide here docs/guide.md shown' 'scripts/guide here docs/guide.md twice' \
    '    # scripts/guide here docs/guide.md commented' >"$work/scripts/step"
: >"$work/README.md"
found=$(scripts/guide check "$work" || true)
expected="docs/guide.md:5: no proof runs its block proof=never
docs/guide.md:14: no proof runs its block proof=commented
docs/guide.md:17: a command block with no proof= mark
docs/guide.md: more than one block named twice"
[ "$found" = "$expected" ] || bad "on its fixture, the guide check finds:
$found"
scripts/guide check || bad "the project's guides, above"
finish "the guide check finds every kind of fault in its fixture"
