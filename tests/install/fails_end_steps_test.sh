#!/usr/bin/env bash
# fails_end_steps_test.sh: no helper ends a step itself (an exit in a
# function), no step calls a helper that can fail where set -e, which ends
# the step at the helper's first failure, is off: in a condition (after if,
# while, until or !, or on the left of && or ||), or inside a command
# substitution that is not the whole of a plain assignment with nothing
# after it ("name=$(release_name)", whose status set -e reads; "local",
# an argument or a "|| ..." after it each lose it), and no check reads a
# failure of what it runs as a pass (unsound, below). The helpers that can
# fail are found in the shell files themselves: those that call fail,
# wrong_usage, or another such helper. The check is first held to rows it
# must reject and rows it must accept.
set -euo pipefail
cd "$(dirname "$0")/../.."

# A command's place on a line: its start, after a list's or a pipe's
# operator, an opening parenthesis or brace, a substitution's opening, or a
# keyword; then the command's name, given as a pattern.
command_at='(^|[;&|({!] *|\\$\\(|if |elif |while |until |then |do |else )'

# functions FILE...: each function's name and body, one line each, its
# lines joined by " ; " so that each starts a command as it did; a function
# of one line ends there, and every function with its file.
functions() {
    awk 'FNR == 1 { name = "" }
        /^[a-z_]+\(\) \{/ { name = substr($1, 1, index($1, "(") - 1); print ""; printf "%s ", name }
        /^[a-z_]+\(\) \{.*\}$/ { body = $0; sub(/^[^{]*\{ */, "", body); sub(/ *\}$/, "", body); printf " ; %s", body; name = "" }
        /^[a-z_]+\(\) \{/ { next }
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

# unsound FILE...: each command that runs a helper that can fail where its
# failure cannot end the step, or reads a failure of what it runs as a pass:
# a wait on the left of &&; a pipe into grep -q (its early exit can kill
# the producer, under pipefail a failure); a ! over anything but a test,
# command -v or grep of a string (a helper, a program or a file can fail
# for a reason of its own); a process substitution read without wait $!
# (exec's, a server on a descriptor, is read with a timeout); a poll that
# runs out into the step's next line. A command continued on the next line
# is read whole, at its first line.
unsound() {
    local helpers
    helpers=$(failing_helpers "$@" | grep -vx fail | paste -sd '|')
    awk -v helpers="$helpers" -v at="$command_at" '
        function judge(line,   rest, call, bad, before, head, after, ops, plain, negated) {
            plain = line; gsub(/"[^"]*"|\047[^\047]*\047/, "", plain)
            if (line ~ /(^|[;&|] *)wait [^;&|]*&&/ || plain ~ /(^|[^|])\| *grep( +-[A-Za-z]+)* +-[A-Za-z]*q/ ||
                (line ~ /< <\(/ && line !~ /wait \$!/ && line !~ /^exec /) || line ~ /(&&|\|\|) *break; *sleep/)
                bad = 1
            rest = plain
            while (match(rest, /(^|[;&|({] *)! +[^;&|]*/)) {
                negated = substr(rest, RSTART, RLENGTH); sub(/^[^!]*! +/, "", negated)
                if (negated !~ /^(\[|\[\[|test|command -v) / && negated !~ /^grep .*<<</) bad = 1
                rest = substr(rest, RSTART + RLENGTH)
            }
            call = at "(" helpers ")([ );]|$)"
            rest = line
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
            if (bad) print where ": " line
        }
        FNR == 1 && held != "" { judge(held); held = "" }
        { line = $0; sub(/^[ \t]+/, "", line) }
        line ~ /^#/ { next }
        held == "" { where = FILENAME ":" FNR }
        { held = held (held == "" ? "" : " ") line }
        held ~ /(\||&&|\\)$/ { sub(/ *\\$/, "", held); next }
        { judge(held); held = "" }
        END { if (held != "") judge(held) }' "$@"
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
said() { echo "one line"; }
exit 0
quits_at_once() { exit 1; }
LINES
# Each row a command (its continuation indented): the rejected must each be
# found, the accepted never.
cat >"$work/rejected" <<'LINES'
    if [ "$(release_name)" = "$head" ]; then
    (cd "build/dist/$(release_name)" && true)
    local name=$(release_name)
echo "$(release_name)"
name=$(release_name) || fail "no name"
name=$(release_name) && echo "$name"
name=$(release_name; quiet) && echo "$name"
name=$(quiet; release_name) && echo "$name"
wait "$second" && wait "$first"
if release_name; then echo; fi
! release_name
release_name && echo
release_name ||
    echo "went on"
! lintian "$changes" | grep -q '^E: ' || fail "lintian: errors"
grep -E '^[EW]: ' <<<"$verdict" |
    grep -Evq ': initial-upload-closes-no-bugs ' && fail "lintian: $verdict"
! inside "$root" "command -v quillmere" >/dev/null || fail "quillmere is left"
! drawing second-console >/dev/null || fail "the drawing still shows"
[ -s "$log" ] && ! grep warning "$log" && echo "no warning"
for _ in $(seq 100); do grep -qx "$mark" <<<"$(serial_text)" && break; sleep 0.2; done
mapfile -t files < <(find . -type f | sort)
while read -r line; do echo "$line"; done < <(blocks "$guide")
LINES
cat >"$work/accepted" <<'LINES'
name=$(release_name)
zip=$PWD/build/windows/quillmere-$(release_name)-win64.zip
release_name
[ -n "$name" ] || fail "no name"
wait "$first"
quiet && echo
tags=$(lintian "$changes" | grep -v '^I: ')
! grep -q '\.debug' <<<"$sections" || fail "debug sections"
inside "$root" '! command -v quillmere' >/dev/null || fail "quillmere is left"
[ "$status" -eq 1 ] || fail "the drawing still shows"
! [ -e "$log" ] || [ "$(grep -c warning "$log")" = 0 ] || fail "the build warns"
grep -x "$mark" "$log" >/dev/null && echo found
for _ in $(seq 100); do grep -qx "$mark" <<<"$text" && return 0; sleep 0.2; done
mapfile -t files < <(find . -type f |
    sort); wait $!
exec {fd}< <(exec harness/virtual-screen 640x480)
if ! panicked; then echo; fi
LINES
unsound "$work/library" "$work/rejected" "$work/accepted" >"$work/found"
missed=$(awk -F: 'FILENAME ~ /found$/ { if ($1 ~ /rejected$/) seen[$2] = 1; next }
    prev !~ /(\||&&|\\)$/ && !(FNR in seen) { printf " %s", FNR } { prev = $0 }' "$work/found" "$work/rejected")
[ -z "$missed" ] || bad "the check misses rows$missed of its rejected fixture"
sound=$(grep accepted "$work/found" || [ $? -eq 1 ])
[ -z "$sound" ] || bad "the check rejects sound rows: $sound"
[ "$(exiting "$work/library" | paste -sd ' ')" = "quits quits_at_once" ] || bad "the functions that exit, found in the fixture: $(exiting "$work/library")"

# The library's own part: a helper's fail ends a step from inside a
# substitution, with its reason and nothing after it.
said=$(bash -c 'set -euo pipefail; . scripts/common.sh; inner() { fail "the reason"; echo "went on"; }
    value=$(inner); echo "the step went on with $value"' 2>&1) && bad "a step went on past a fail: $said"
[ "$said" = "FAIL: the reason" ] || bad "a fail in a substitution said: $said"

mapfile -t steps < <(grep -rlE '^#!(/usr/bin/env |/bin/)(ba)?sh|shellcheck shell=' .ci check run scripts tests debian |
    grep -vx "tests/install/$(basename "$0")"); wait $!
helpers=$(failing_helpers "${steps[@]}" | paste -sd ' ')
[[ " $helpers " == *" release_commit "* && " $helpers " == *" release_name "* ]] ||
    bad "the failing helpers found are: $helpers"
quitting=$(exiting "${steps[@]}")
[ -z "$quitting" ] || bad "a function ends the step itself, where a caller's condition or substitution would lose it: $quitting"
problems=$(unsound "${steps[@]}")
[ -z "$problems" ] || bad "a helper's fail is lost, or a failure read as a pass:
$problems"
finish "${#steps[@]} shell files; no function exits, no fail of $helpers is lost, and no failure is read as a pass"
