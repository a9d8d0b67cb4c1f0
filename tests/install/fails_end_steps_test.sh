#!/usr/bin/env bash
# fails_end_steps_test.sh: no helper ends a step itself (an exit in a
# function), and no step calls a helper that can fail where set -e, which
# ends the step at the helper's first failure, is off: in a condition (after
# if, while, until or !, or on the left of && or ||), or inside a command
# substitution that is not the whole of a plain assignment with nothing
# after it ("name=$(release_name)", whose status set -e reads; "local",
# an argument or a "|| ..." after it each lose it). Nor does a wait stand on
# the left of && (set -e reads only the list's last status). The helpers
# that can fail are found in the shell files themselves: those that call
# fail, wrong_usage, or another such helper. The check is first held to a
# few lines of each kind.
set -euo pipefail
cd "$(dirname "$0")/../.."

# A command's place on a line: its start, after a list's or a pipe's
# operator, an opening parenthesis or brace, a substitution's opening, or a
# keyword; then the command's name, given as a pattern.
command_at='(^|[;&|({!] *|\\$\\(|if |elif |while |until |then |do |else )'

# functions FILE...: each function's name and body, one line each, its
# lines joined by " ; " so that each starts a command as it did.
functions() {
    awk '/^[a-z_]+\(\) \{/ { name = substr($1, 1, index($1, "(") - 1); print ""; printf "%s ", name; next }
        name != "" && /^}$/ { name = ""; next }
        name != "" { line = $0; sub(/^[ \t]+/, "", line); if (line !~ /^#/) printf " ; %s", line }
        END { print "" }' "$@" | grep .
}

# failing_helpers FILE...: the functions that can fail, one a line: those
# that run fail, wrong_usage or another that can.
failing_helpers() {
    functions "$@" | awk -v at="$command_at" '
        { name = $1; $1 = ""; body[name] = body[name] " ; " $0 }
        END {
            failing["fail"] = 1; failing["wrong_usage"] = 1
            for (changed = 1; changed; ) {
                changed = 0
                for (f in body) if (!(f in failing)) for (g in failing)
                    if (body[f] ~ (at g "([ );]|$)")) { failing[f] = 1; changed = 1; break }
            }
            for (f in failing) print f
        }' | sort
}

# exiting FILE...: each function that runs exit itself.
exiting() {
    # A shell exit, with a status or ending its line (an awk program's bare
    # "{ exit }" is not one).
    functions "$@" | awk -v at="$command_at" '{ name = $1; $1 = "" } $0 ~ (at "exit( +[0-9\"$]| *;| *$)") { print name }'
}

# unended FILE...: each line that runs a helper that can fail where its
# failure cannot end the step, or a wait on the left of &&.
unended() {
    local helpers
    helpers=$(failing_helpers "$@" | grep -vx fail | paste -sd '|')
    awk -v helpers="$helpers" -v at="$command_at" '
        { line = $0; sub(/^[ \t]+/, "", line) }
        line ~ /^#/ { next }
        line ~ /(^|[;&|] *)wait [^;&|]*&&/ { print FILENAME ":" FNR ": " line; next }
        {
            call = at "(" helpers ")([ );]|$)"
            if (line !~ call) next
            rest = line; bad = 0
            while (match(rest, call)) {
                before = substr(rest, 1, RSTART - 1); head = substr(rest, RSTART, RLENGTH)
                after = substr(rest, RSTART + RLENGTH)
                # In a condition: the word before it, or a list it is on the left of.
                if (head ~ /^(if|elif|while|until) / || head ~ /^! */ || before ~ /! *$/) bad = 1
                # The operators after it, not those inside a quoted string.
                ops = after; gsub(/"[^"]*"|\047[^\047]*\047/, "", ops); sub(/["\047].*/, "", ops)
                if (ops ~ /^[^;]*(&&|\|\|)/) bad = 1
                # In a substitution other than the whole of a plain assignment.
                if (head ~ /\$\(/ && !(line ~ /^[A-Za-z_][A-Za-z0-9_]*=[^ ]*\$\(/ && gsub(/\$\(/, "&", line) == 1 && line !~ /\) *(&&|\|\|)/ && line !~ /\)[^ ]* +[^#]/)) bad = 1
                rest = after
            }
            if (bad) print FILENAME ":" FNR ": " line
        }' "$@"
}

. tests/test_lib.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/library" <<'LINES'
release_name() {
    [ -d .git ] || fail "not a clone"
    echo 1.0
}
quits() {
    echo bye
    exit 1
}
quiet() {
    true
}
LINES
cat >"$work/step" <<'LINES'
name=$(release_name)
zip=$PWD/build/windows/quillmere-$(release_name)-win64.zip
release_name
[ -n "$name" ] || fail "no name"
    if [ "$(release_name)" = "$head" ]; then
    (cd "build/dist/$(release_name)" && true)
    local name=$(release_name)
echo "$(release_name)"
name=$(release_name) || fail "no name"
wait "$first"
name=$(release_name) && echo "$name"
wait "$second" && wait "$first"
if release_name; then echo; fi
! release_name
release_name && echo
release_name ||
quiet && echo
LINES
found=$(unended "$work/library" "$work/step" | sed -n 's/^[^:]*step:\([0-9]*\):.*/\1/p' | paste -sd ' ')
[ "$found" = "5 6 7 8 9 11 12 13 14 15 16" ] || bad "the check finds lines $found of 5 6 7 8 9 11 12 13 14 15 16 in its fixture"
[ "$(exiting "$work/library")" = quits ] || bad "the functions that exit, found in the fixture: $(exiting "$work/library")"

# The library's own part: a helper's fail ends a step from inside a
# substitution, with its reason and nothing after it.
said=$(bash -c 'set -euo pipefail; . scripts/common.sh; inner() { fail "the reason"; echo "went on"; }
    value=$(inner); echo "the step went on with $value"' 2>&1) && bad "a step went on past a fail: $said"
[ "$said" = "FAIL: the reason" ] || bad "a fail in a substitution said: $said"

mapfile -t steps < <(grep -rlE '^#!(/usr/bin/env |/bin/)(ba)?sh|shellcheck shell=' .ci check run scripts tests debian |
    grep -vx "tests/install/$(basename "$0")")
helpers=$(failing_helpers "${steps[@]}" | paste -sd ' ')
[[ " $helpers " == *" release_commit "* && " $helpers " == *" release_name "* ]] ||
    bad "the failing helpers found are: $helpers"
quitting=$(exiting "${steps[@]}")
[ -z "$quitting" ] || bad "a function ends the step itself, where a caller's condition or substitution would lose it: $quitting"
problems=$(unended "${steps[@]}")
[ -z "$problems" ] || bad "a helper that can fail runs where set -e cannot end the step at its failure:
$problems"
finish "${#steps[@]} shell files; no function exits, and no fail of $helpers is lost"
