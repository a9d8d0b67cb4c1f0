#!/usr/bin/env bash
# costs_stand_once_test.sh: times, sizes and disk figures stand only in
# docs/performance.md and docs/testing.md, in figures or in words ("several
# times the cost", "a minute"); the README and the other guides link there,
# so that a new run's figure replaces one line. A figure that is the
# program's own (the timer's 30 ms), a format's (the first 1024 bytes a
# browser reads for the charset) or how long a proof watches (for a minute)
# is not a cost, nor is a count of other things ('q' twice). The check is
# first held to a fixture of each.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/test_lib.sh

# paragraphs FILE...: each paragraph on one line, FILE:LINE: first, so that
# a cost broken across two lines is read whole.
paragraphs() {
    awk 'function flush() { if (text != "") print name ":" start ": " text; text = "" }
        FNR == 1 { flush(); name = FILENAME }
        /^[[:space:]]*$/ { flush(); next }
        { if (text == "") start = FNR; text = text (text == "" ? "" : " ") $0 }
        END { flush() }' "$@"
}

# figures FILE...: FILE:LINE: and what it gives, for each paragraph that
# gives a time or a size, in figures or in words, or a ratio in words, but
# for those facts.
figures() {
    local many='two|three|four|five|six|seven|eight|nine|ten|several|a few|many|some' cost place text
    cost="\\b[0-9][0-9,.]* ?(s|ms|seconds?|minutes?|hours?|bytes|KiB|MiB|GiB|KB|MB|GB)\\b|\\b(an?|one|half an?) (minute|hour)\\b"
    cost+="|\\b($many) (seconds|minutes|hours)\\b|\\b($many|one)-(second|minute|hour)\\b|\\bin (seconds|minutes|hours)\\b"
    cost+="|\\b(twice|($many) times) (the|as|its|longer|slower|faster|more)\\b"
    paragraphs "$@" | sed -E 's/\(30 ms after|first 1024 bytes|watch(ed|es it) for a minute/-/g' | { grep -iE "$cost" || true; } |
        while IFS= read -r text; do
            place=$(cut -d: -f1,2 <<<"$text")
            echo "$place: $(grep -oiE "$cost" <<<"${text#"$place": }" | paste -sd ';')"
        done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The costs first, one a line, then what is not one.
costs=('It builds in 12 s.' 'The page is 55,579 bytes.' 'It leaves 8.1 GB.' 'A first run takes a minute.'
    'by hand, at several times the cost' 'nearly three times the PC' 'It runs in minutes.'
    'a three-minute soak' 'Half an hour later' 'It takes a few seconds.')
others=('A tick (30 ms after the last)' "the page's first 1024 bytes" 'Debian 12 and 13.'
    'and the proof watches it for a minute' "press 'q' twice to end it" 'two fresh clones, three browsers'
    'a second build, without the tests')
# A paragraph each; among the costs, one beside a fact that is not one and
# one broken across two lines, last.
costs+=('A tick (30 ms after the last) takes 5 ms.' $'It proves the same guide at several\ntimes the cost.')
printf '%s\n\n' "${costs[@]}" "${others[@]}" >"$work/guide.md"
found=$(figures "$work/guide.md" | cut -d: -f2 | paste -sd ' ')
expected=$(seq -s ' ' 1 2 $((2 * ${#costs[@]})))
[ "$found" = "$expected" ] || bad "the check finds lines $found of $expected in its fixture"

guides=()
for guide in README.md docs/*.md; do
    case $guide in docs/performance.md | docs/testing.md) ;; *) guides+=("$guide") ;; esac
done
stated=$(figures "${guides[@]}")
[ -z "$stated" ] || bad "a cost stated outside performance.md and testing.md, where a link belongs:
$stated"
finish "${#guides[@]} guides state no cost of their own"
