#!/usr/bin/env bash
# fails_end_steps_test.sh: no step calls a helper of the libraries that can
# fail where its fail cannot end the step: inside a command substitution
# other than the whole of a plain assignment ("name=$(release_name)", whose
# status set -e reads), as in a condition's "[ "$(release_commit ...)" = ...]",
# an argument or a "local"; nor where that assignment, or a wait, stands on
# the left of && (set -e reads only the list's last status). The helpers that
# can fail are found in the libraries themselves: those that call fail, exit,
# wrong_usage, or another such helper. The check is first held to a few lines
# of each kind.
set -euo pipefail
cd "$(dirname "$0")/../.."
libraries=(scripts/common.sh scripts/packages.sh scripts/system.sh scripts/machine.sh)

# failing_helpers: the libraries' functions that can end the step, one a line.
failing_helpers() {
    awk '/^[a-z_]+\(\) \{$/ { name = substr($1, 1, index($1, "(") - 1); body[name] = ""; next }
        name != "" && /^}$/ { name = ""; next }
        name != "" { body[name] = body[name] " " $0 }
        END {
            # The shell exit with a status (the bare exit of an awk program is not one).
            for (f in body) if (body[f] ~ /(^|[^a-z_])exit [0-9"$]/) failing[f] = 1
            failing["fail"] = 1
            for (changed = 1; changed; ) {
                changed = 0
                for (f in body) if (!(f in failing)) for (g in failing)
                    if (body[f] ~ ("(^|[^a-z_])" g "([^a-z_]|$)")) { failing[f] = 1; changed = 1; break }
            }
            for (f in failing) print f
        }' "${libraries[@]}" | sort
}

# unended FILE...: each line that runs a failing helper inside a command
# substitution that is not the whole of a plain assignment.
unended() {
    local helpers
    helpers=$(failing_helpers | paste -sd '|')
    awk -v helpers="$helpers" '
        { line = $0; sub(/^[ \t]+/, "", line) }
        line ~ /^#/ { next }
        # A wait whose status only decides what runs next.
        line ~ /(^|[;&|] *)wait [^;&|]*&&/ { print FILENAME ":" FNR ": " line; next }
        line ~ ("\\$\\(([^)]*[;&|(] *)?(" helpers ")([ )]|$)") {
            # One substitution, the value of the one assignment on the line,
            # which no && follows.
            plain = line ~ /^[A-Za-z_][A-Za-z0-9_]*=[^ ]*\$\(/ && gsub(/\$\(/, "&", line) == 1 && line !~ /\) *&&/
            if (!plain) print FILENAME ":" FNR ": " line
        }' "$@"
}

. tests/test_lib.sh
fixture=$(mktemp)
trap 'rm -f "$fixture"' EXIT
cat >"$fixture" <<'LINES'
name=$(release_name)
zip=$PWD/build/windows/quillmere-$(release_name)-win64.zip
commit=$(release_commit "$version") || exit 1
    if [ "$(release_commit "${entry% *}")" = "$head" ]; then
    (cd "build/dist/$(release_name)" && true)
    local name=$(release_name)
echo "$(release_name)"
name=$(release_name) || fail "no name"
wait "$first"
name=$(release_name) && echo "$name"
wait "$second" && wait "$first"
LINES
found=$(unended "$fixture" | sed 's/^[^:]*:\([0-9]*\):.*/\1/' | paste -sd ' ')
[ "$found" = "4 5 6 7 10 11" ] || bad "the check finds lines $found of 4 5 6 7 10 11 in its fixture"
helpers=$(failing_helpers | paste -sd ' ')
[[ " $helpers " == *" release_commit "* && " $helpers " == *" release_name "* ]] ||
    bad "the failing helpers found are: $helpers"

mapfile -t steps < <(grep -rlE '^#!(/usr/bin/env |/bin/)(ba)?sh|shellcheck shell=' .ci check run scripts tests debian |
    grep -vx "tests/install/$(basename "$0")")
problems=$(unended "${steps[@]}")
[ -z "$problems" ] || bad "a helper that can fail runs where its fail cannot end the step:
$problems"
finish "${#steps[@]} shell files; no fail of $helpers is lost"
