#!/usr/bin/env bash
# map_holds_test.sh: docs/hacking.md's map holds. Its table of the source
# names every top-level file and folder, and no file uses another across a
# line its table "What may use what" does not draw: a C++ include, a
# JavaScript require, a sourced shell file, a CMake target linked. Within
# tests/, a role's folder uses nothing of another's but tools/ and what
# tests/ itself holds. The check is first held to a fixture of each kind of use.
# shellcheck disable=SC2016  # the backticks are the map's own, not a shell's
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/test_lib.sh
map=docs/hacking.md

# section TITLE: the lines of the map's section of that title.
section() {
    awk -v title="## $1" '$0 == title { inside = 1; next } /^## / { inside = 0 } inside' "$map"
}

# may_use FOLDER: the folders FOLDER may use, one a line (itself among them).
declare -A allowed
while IFS='|' read -r _ folder uses _; do
    folder=$(tr -d ' `/' <<<"$folder")
    [[ $folder =~ ^[a-z.]+$ ]] || continue
    allowed[$folder]="$folder $(tr -d '`/,' <<<"$uses" | sed 's/nothing//')"
done < <(section "What may use what" | grep '^| `'); wait $!
[ ${#allowed[@]} -ge 6 ] || bad "the map's table of what may use what has ${#allowed[@]} rows"

# owner PATH: the folder PATH belongs to for the map (tests/ROLE inside tests).
owner() {
    case $1 in
        tests/tools/*) echo tests/tools ;;
        tests/*/*) echo "tests/$(cut -d/ -f2 <<<"$1")" ;;
        tests/*) echo tests/tools ;; # what tests/ itself holds, shared as tools/ is
        cmake/*) echo top ;;
        */*) cut -d/ -f1 <<<"$1" ;;
        *) echo top ;;
    esac
}

# crossing FROM TO: what is wrong with FROM using TO, or nothing.
crossing() {
    local from to
    from=$(owner "$1") to=$(owner "$2")
    [ "$from" != "$to" ] && [ "$to" != top ] || return 0
    if [[ $from == tests/* && $to == tests/* ]]; then
        [ "$to" = tests/tools ] || echo "$1 uses $2, of another role's folder"
        return 0
    fi
    from=${from%%/*} to=${to%%/*}
    [ "$from" != "$to" ] || return 0
    [ -n "${allowed[$from]+set}" ] || return 0 # the map draws lines between folders only
    local others
    others=$(tr -s ' ' '\n' <<<"${allowed[$from]#"$from"}" | grep . | sed 's|$|/|' | paste -sd ' ' || true)
    [[ " ${allowed[$from]} " == *" $to "* ]] || echo "$1 uses $2: the map lets $from/ use ${others:-nothing of another folder}"
}

# Where each header and each CMake target is, by name.
declare -A header target
while read -r path; do header[$(basename "$path")]=$path; done < <(git ls-files '*.h'); wait $!
while read -r path name; do target[$name]=$path; done < <(git ls-files '*CMakeLists.txt' 'cmake/*.cmake' |
    xargs grep -oE '^ *add_(library|executable)\([a-z_]+' | sed 's/: *add_[a-z]*(/ /'); wait $!

# uses FILE: each project file FILE uses, one a line.
uses() {
    local file=$1 name
    case $file in
        *.cpp | *.h)
            sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file" | while read -r name; do
                [ -z "${header[$name]:-}" ] || echo "${header[$name]}"
            done ;;
        *.js)
            grep -oE "require\('\.{1,2}/[^']+'\)" "$file" | sed "s/^require('//; s/')$//" | while read -r name; do
                realpath -m --relative-to=. "$(dirname "$file")/$name"
            done ;;
        *CMakeLists.txt | *.cmake)
            grep -oE '(target_link_libraries|add_dependencies)\([^)]*' "$file" | tr ' ' '\n' | while read -r name; do
                [ -z "${target[$name]:-}" ] || echo "${target[$name]}"
            done ;;
        *)
            grep -oE '^[[:space:]]*\. "?[^ ]*(scripts|tests)/[a-z_/]+\.sh' "$file" | grep -oE '(scripts|tests)/[a-z_/]+\.sh' ;;
    esac
    return 0
}

# Held first to a fixture: each kind of use across a line is found, once,
# and the uses the map draws are not.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/field" "$work/web" "$work/bench" "$work/tests/unit" "$work/tests/golden"
printf '#include "gl_recorder.h"\n' >"$work/field/bad.cpp"
printf ". tests/display/helpers.sh\n" >"$work/tests/unit/bad_test.sh"
printf "const { launch } = require('../harness/browser/browsers.js');\n" >"$work/web/bad.js"
printf 'target_link_libraries(quillmere_field PRIVATE gl_recorder)\n' >"$work/field/CMakeLists.txt"
printf "const { launch } = require('../harness/browser/browsers.js');\n" >"$work/bench/good.js"
printf 'target_link_libraries(golden PRIVATE frame_log)\n' >"$work/tests/golden/CMakeLists.txt"
found=$(cd "$work" && for f in field/bad.cpp tests/unit/bad_test.sh web/bad.js field/CMakeLists.txt bench/good.js \
        tests/golden/CMakeLists.txt; do
        uses "$f" | while read -r used; do crossing "$f" "$used"; done
    done)
expected="field/bad.cpp uses harness/gl_recorder.h: the map lets field/ use nothing of another folder
tests/unit/bad_test.sh uses tests/display/helpers.sh, of another role's folder
web/bad.js uses harness/browser/browsers.js: the map lets web/ use nothing of another folder
field/CMakeLists.txt uses harness/CMakeLists.txt: the map lets field/ use nothing of another folder"
[ "$found" = "$expected" ] || bad "the fixture's four crossings, one of each kind, found as:
$found"

crossings=$(git ls-files | grep -vE '^(docs|debian)/|\.(md|png|xz|json|svg|xml|ppm)$' | while read -r file; do
    [ -f "$file" ] || continue
    uses "$file" | while read -r used; do crossing "$file" "$used"; done
done)
[ -z "$crossings" ] || bad "uses across the map's lines:
$(sort -u <<<"$crossings")"

# Every top-level file and folder is named in the source's table.
named=$(section "The source" | grep '^| `' | cut -d'|' -f2 | grep -oE '`[^`]+`' | tr -d '`' | cut -d/ -f1 | sort -u)
for entry in $(git ls-files | cut -d/ -f1 | sort -u); do
    grep -qxF "$entry" <<<"$named" || bad "$map's table of the source does not name $entry"
done
finish "the map names every top-level entry, and no use crosses its lines"
