#!/usr/bin/env bash
# guides_open_on_a_command_test.sh: each guide (README.md, docs/*.md) gives
# its reader's first command within the first screen after its title, 25
# lines, before any internals: the reader starts there. The check is first
# held to a guide whose first command comes a line too late, and one with
# none.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/test_lib.sh
screen=25

# late GUIDE...: each guide whose first command block opens more than a
# screen after its title, or that has none, with the line it opens on.
late() {
    local guide first
    for guide in "$@"; do
        first=$(grep -n '^```sh' "$guide" | head -n 1 | cut -d: -f1)
        [ -n "$first" ] && [ "$first" -le $((screen + 1)) ] || echo "$guide: ${first:-no command}"
    done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{ echo '# Soon'; for _ in $(seq 2 $screen); do echo; done; printf '%s\n' '```sh proof=first' 'true' '```'; } >"$work/soon.md"
{ echo '# Late'; for _ in $(seq 2 $((screen + 1))); do echo; done; printf '%s\n' '```sh proof=first' 'true' '```'; } >"$work/late.md"
printf '%s\n' '# None' 'Nothing to run.' >"$work/none.md"
found=$(late "$work"/soon.md "$work"/late.md "$work"/none.md | sed "s|^$work/||" | paste -sd ';')
[ "$found" = "late.md: $((screen + 2));none.md: no command" ] || bad "of a guide on time, one late and one without a command, the check finds: $found"

found=$(late README.md docs/*.md)
[ -z "$found" ] || bad "a guide's first command is not in its first screen:
$found"
finish "every guide gives its first command in its first $screen lines"
