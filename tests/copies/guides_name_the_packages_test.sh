#!/usr/bin/env bash
# guides_name_the_packages_test.sh: where a guide names the packages a step
# installs, or installs them in a block of its own for that step, they are
# the packages of the step's list in scripts/packages.sh (or the build
# dependencies of debian/control), no more and no fewer: a list changed on
# one side alone is a reader told one thing while the step does another.
# The reading of a list in prose ("Xvfb, xauth and ImageMagick") is first
# held to a fixture.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/test_lib.sh
. scripts/packages.sh

# in_prose FILE LEFT RIGHT: the packages a paragraph of FILE names between
# LEFT and RIGHT, as "A, B and C", one a line, sorted, in lower case.
in_prose() {
    awk -v RS= '{ gsub(/\n/, " "); print }' "$1" | sed -n "s/.*$2 \(.*\) $3.*/\1/p" |
        sed 's/ and /, /g; s/`//g' | tr ',' '\n' | tr -d ' ' | tr '[:upper:]' '[:lower:]' | grep . | sort
}

# in_block GUIDE NAME: the packages that block's apt-get install or purge
# names, one a line, sorted (options and the && that follows left out).
in_block() {
    scripts/guide show "$1" "$2" | grep -oE 'apt-get (install|purge) [^&]*' | tr ' ' '\n' |
        grep -vE '^(apt-get|install|purge|-.*)?$' | sort -u
}

# build_dependencies: debian/control's Build-Depends, one a line, sorted.
build_dependencies() {
    sed -n '/^Build-Depends:/,/^[^ ]/{/^ /{s/^ *\([^ ,]*\).*/\1/p}}' debian/control | sort
}

# sorted WORD...: one a line, sorted.
sorted() {
    printf '%s\n' "$@" | sort -u
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2016  # the backticks are the guide's, not a shell's
printf '%s\n' 'It runs on a virtual one (installing Xvfb,' '`xauth` and ImageMagick for it) and saves it.' >"$work/guide.md"
[ "$(in_prose "$work/guide.md" installing 'for it' | paste -sd ' ')" = "imagemagick xauth xvfb" ] ||
    bad "the list in prose of the fixture reads as: $(in_prose "$work/guide.md" installing 'for it' | paste -sd ' ')"

# Each case: what the guide says, what the step installs, and the guide's
# place.
check() {
    local named=$1 installed=$2 place=$3
    [ -n "$named" ] || { bad "$place names no packages"; return 0; }
    [ "$named" = "$installed" ] ||
        bad "$place names $(paste -sd ' ' <<<"$named"), where the step installs $(paste -sd ' ' <<<"$installed")"
}
# ./run with no display.
check "$(in_prose README.md installing 'for it')" "$(sorted "${virtual_display_packages[@]}")" "README.md, ./run's virtual display,"
# The page's build (./check and scripts/release install the same list), and its undoing.
check "$(in_block docs/web.md web-tools)" "$(sorted "${page_packages[@]}")" "docs/web.md's block web-tools"
check "$(in_block docs/web.md web-undo)" "$(sorted "${page_packages[@]}")" "docs/web.md's block web-undo"
# A distribution's build: Debian's build dependencies but debhelper and the
# optional benchmark, and the compiler and make that Debian's builds have
# from build-essential.
mapfile -t built_with < <(build_dependencies | grep -vxE 'debhelper-compat|libbenchmark-dev'); wait $!
check "$(in_block docs/packaging.md packager-dependencies)" "$(sorted "${built_with[@]}" g++ make)" \
    "docs/packaging.md's block packager-dependencies"
finish "the guides name the packages their steps install"
