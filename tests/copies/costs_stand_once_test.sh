#!/usr/bin/env bash
# costs_stand_once_test.sh: times, sizes and disk figures stand only in
# docs/performance.md and docs/testing.md; the README and the other guides
# link there. A figure that is the program's own (the timer's 30 ms) or a
# format's (the first 1024 bytes a browser reads for the charset) is not a
# cost. The check is first held to a fixture of each.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/test_lib.sh

# figures FILE...: each line that gives a time or a size, but for those facts.
figures() {
    grep -nHE '\b[0-9][0-9,.]* ?(s|ms|seconds?|minutes?|hours?|bytes|KiB|MiB|GiB|KB|MB|GB)\b' "$@" |
        grep -vE '\(30 ms after|first 1024 bytes' || true
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' 'It builds in 12 s.' 'The page is 55,579 bytes.' 'It leaves 8.1 GB.' 'A tick (30 ms after the last)' \
    "the page's first 1024 bytes" 'Debian 12 and 13.' >"$work/guide.md"
found=$(figures "$work/guide.md" | cut -d: -f2 | paste -sd ' ')
[ "$found" = "1 2 3" ] || bad "the check finds lines $found of 1 2 3 in its fixture"

guides=()
for guide in README.md docs/*.md; do
    case $guide in docs/performance.md | docs/testing.md) ;; *) guides+=("$guide") ;; esac
done
stated=$(figures "${guides[@]}")
[ -z "$stated" ] || bad "a cost stated outside performance.md and testing.md, where a link belongs:
$stated"
finish "${#guides[@]} guides state no cost of their own"
