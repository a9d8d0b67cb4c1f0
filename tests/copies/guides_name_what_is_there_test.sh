#!/usr/bin/env bash
# guides_name_what_is_there_test.sh [FILE...]: what the guides (README.md,
# docs/*.md) and the steps' usage headers name must be there: a file or
# folder of the project (a pattern, such as tests/unit/*_test.cpp, matching
# one), a link's target and its section, a section named as GUIDE, "Title",
# a CMake preset (--preset NAME), a test label (-L, "label NAME"), and a
# test, tool or helper named in snake_case (found in the project's sources).
# Names of what builds make (build/...) or of a reader's own (VERSION, NAME)
# are not checked. With FILEs, those are read instead, against this project.
# shellcheck disable=SC2016  # the backticks are the guides' own, not a shell's
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/test_lib.sh

# text_of FILE: a guide whole; a step's usage header (its comment lines from
# the second on), its code left out.
text_of() {
    case $1 in
        *.md) cat "$1" ;;
        *) sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$1" ;;
    esac
}

# has_section FILE TITLE|#ANCHOR: whether FILE has that section, by its
# title or by its anchor as a link names it.
has_section() {
    sed -n 's/^#\{1,6\} \(.*\)/\1/p' "$1" | while read -r title; do
        echo "$title"
        tr '[:upper:]' '[:lower:]' <<<"$title" | sed 's/[^a-z0-9 _-]//g; s/ /-/g; s/^/#/'
    done | grep -cxF -- "$2" >/dev/null
}
# Named as where they will be, once the project has a key: not there yet.
future=(debian/upstream/signing-key.asc)
# Others' names, in backticks as code: Lighthouse's audits.
foreign=(frame_sequence)

presets=$(sed -n 's/^ *{"name": "\([^"]*\)".*/\1/p; s/^ *"name": "\([^"]*\)".*/\1/p' CMakePresets.json | sort -u)
labels=$(grep -rhoE 'LABELS [a-z|]+' --include=CMakeLists.txt --exclude-dir=build . | sed 's/LABELS //' | tr '|' '\n' | sort -u)
# Every word of the project's code, and the patterns of names made in loops
# (page_in_${engine}), against which a snake_case name is looked up.
# (git's list of them, or, in a tree without git, every file but the builds).
if git rev-parse --show-toplevel >/dev/null 2>&1; then list=(git ls-files); else
    list=(find . -type f -not -path './build/*' -not -path './obj-*' -not -path './debian/.debhelper/*' -printf '%P\n')
fi
mapfile -t sources < <("${list[@]}" | grep -vE '\.md$|^docs/|\.(png|xz)$'); wait $!
words=$(cat "${sources[@]}" | grep -oE '[A-Za-z0-9_]+(\$\{[a-z_]+\}[A-Za-z0-9_]*)*' | sort -u)
made=$(grep -F '${' <<<"$words" | sed 's/\${[a-z_]*}/[a-z0-9]+/g; s/^/^/; s/$/$/')

check() {
    local file=$1 text token target anchor guide title
    text=$(text_of "$file")
    # Links: [text](target#section), relative to the guide.
    while read -r target; do
        [ -n "$target" ] || continue
        anchor=${target#*#} && [ "$anchor" != "$target" ] || anchor=""
        target=${target%%#*}
        [ -z "$target" ] || [ -e "$(dirname "$file")/$target" ] || { bad "$file: links to $target, which is not there"; continue; }
        [ -z "$anchor" ] || has_section "$(dirname "$file")/${target:-$(basename "$file")}" "#$anchor" ||
            bad "$file: links to section #$anchor of ${target:-itself}, which has none"
    done < <(grep -oE '\]\([^) ]+\)' <<<"$text" | sed 's/^](//; s/)$//' | grep -vE '^(https?|mailto):' || true); wait $!
    # Sections named in prose: GUIDE, "Title".
    while IFS=$'\t' read -r guide title; do
        case $guide in README) guide=README.md ;; *.md) [ -f "$guide" ] || guide=docs/$guide ;; esac
        [ -f "$guide" ] && has_section "$guide" "$title" || bad "$file: names section \"$title\" of $guide, which has none"
    done < <(tr '\n' ' ' <<<"$text" | tr -s ' ' | grep -oE '(README|[a-z/]*[a-z]+\.md), "[^"]+"' | sed 's/, "/\t/; s/"$//' || true); wait $!
    # Paths, as `code`: the first word of each, when it starts at a top folder.
    while read -r token; do
        token=${token%/} token=${token%%:*} token=${token%,}
        [[ $token =~ (VERSION|NAME|ARCH|PRESET|RELEASE|LABEL|GUIDE|KEYID|CERT|FOLDER|BINARY) ]] && continue
        [[ " ${future[*]} " == *" $token "* ]] && continue
        compgen -G "$token" >/dev/null || bad "$file: names $token, which is not there"
    done < <(grep -oE '`[^`]+`' <<<"$text" | tr -d '`' | awk '{ print $1 }' |
        grep -E '^(\.ci|\.reuse|LICENSES|bench|cmake|data|debian|docs|field|harness|scripts|shell|tests|web)/' || true); wait $!
    while read -r token; do
        grep -qxF "$token" <<<"$presets" || bad "$file: names preset $token, which CMakePresets.json has not"
    done < <(grep -oE -- '(cmake|ctest)[^`]* --preset [a-z0-9-]+' <<<"$text" | awk '{ print $NF }' | grep -vx PRESET || true); wait $!
    while read -r token; do
        grep -qxF "$token" <<<"$labels" || bad "$file: names label $token, which no test has"
    done < <({ grep -oE -- "-L '?[a-z|]+'?" <<<"$text" | sed "s/^-L '\{0,1\}//; s/'$//"; \
        grep -oE 'label `[a-z]+`' <<<"$text" | sed 's/^label `//; s/`$//'; } | tr '|' '\n' | grep -vx LABEL || true); wait $!
    while read -r token; do
        [[ " ${foreign[*]} " == *" $token "* ]] || grep -qxF "$token" <<<"$words" || { [ -n "$made" ] && grep -qEx -f <(echo "$made") <<<"$token"; } ||
            bad "$file: names $token, which nothing in the project is called"
    done < <(grep -oE '`[a-z][a-z0-9]*(_[a-z0-9]+)+`' <<<"$text" | tr -d '`' | sort -u || true); wait $!
}

if [ $# -gt 0 ]; then
    for file in "$@"; do check "$file"; done
    finish "$# files name only what is there"
    exit
fi
# First, the check itself: a guide naming one missing thing of each kind.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$PWD/docs/testing.md" "$work/testing.md"
fixture=$work/guide.md
printf '%s\n' '# A guide' 'See [it](testing.md#no-such-section), [that](gone.md), `tests/unit/gone_test.cpp`,' \
    '`cmake --workflow --preset no-such-preset`, `ctest -L nosuchlabel`, the test `no_such_'"$$"'_test`' \
    'and (testing.md, "No such title").' >"$fixture"
# Each kind found once, by what it says of it: a missed kind and a doubled one
# do not pass together.
found=$("$0" "$fixture" | sed "s|^FAIL: $fixture: ||" | sort) || true
expected=$(sort <<EXPECTED
links to section #no-such-section of testing.md, which has none
links to gone.md, which is not there
names section "No such title" of docs/testing.md, which has none
names tests/unit/gone_test.cpp, which is not there
names preset no-such-preset, which CMakePresets.json has not
names label nosuchlabel, which no test has
names no_such_$$_test, which nothing in the project is called
EXPECTED
)
[ "$found" = "$expected" ] || bad "of 7 missing names in a guide, one of each kind, the check finds:
$found"

mapfile -t files < <(ls README.md docs/*.md scripts/* check run .ci/run); wait $!
for file in "${files[@]}"; do check "$file"; done
finish "the ${#files[@]} guides and steps name only what is there"
