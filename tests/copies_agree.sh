#!/usr/bin/env bash
# copies_agree.sh SOURCE_DIR VERSION: the version is the build's (CMake's
# project), its release date the latest entry of NEWS; the copies others need
# (NEWS, the man page, the AppStream release and, where debian/ is there,
# Debian's upstream version and its copyright) must say the same.
set -euo pipefail
source=$1 version=$2
fail() { echo "FAIL: $*"; exit 1; }
latest=$(grep -m1 '^Quillmere ' "$source/NEWS")
[[ $latest =~ ^Quillmere\ ([^ ]+)\ \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)$ ]] ||
    fail "NEWS does not open with 'Quillmere VERSION (YYYY-MM-DD)': $latest"
[ "${BASH_REMATCH[1]}" = "$version" ] || fail "NEWS's latest release is ${BASH_REMATCH[1]}, the build's $version"
released=${BASH_REMATCH[2]}

grep -q "^\.TH QUILLMERE 6 $released \"Quillmere $version\"" "$source/docs/quillmere.6" ||
    fail "the man page does not name version $version of $released"
metainfo=$(grep -m1 -o '<release [^>]*>' "$source/docs/io.github.quillmere.Quillmere.metainfo.xml")
[ "$metainfo" = "<release version=\"$version\" date=\"$released\">" ] ||
    fail "the metainfo's latest release is $metainfo, NEWS's $version of $released"
grep -q "^Copyright (c) [0-9]\{4\} " "$source/LICENSE" || fail "LICENSE names no copyright"

# The upstream tarball has no debian/; a Debian source tree must agree with it.
if [ -d "$source/debian" ]; then
    # The first line's "(EPOCH:UPSTREAM-REVISION)", epoch and revision dropped.
    debian=$(sed -n '1s/^[^ ]* (\([0-9]*:\)\{0,1\}\(.*\)-[^-)]*).*/\2/p' "$source/debian/changelog")
    [ "$debian" = "$version" ] || fail "debian/changelog packages upstream version '$debian', not $version"
    # DEP-5 keeps the licence as an indented paragraph, with "." for a blank line.
    holder=$(sed -n 's/^Copyright: //p' "$source/debian/copyright")
    grep -qx "Copyright (c) $holder" "$source/LICENSE" || fail "LICENSE does not name the copyright of debian/copyright: $holder"
    diff <(sed -n '/^License: Expat/,$p' "$source/debian/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//') \
        <(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE") || fail "LICENSE and debian/copyright differ"
    echo "version $version of $released; Debian packages it, with the same copyright"
else
    echo "version $version of $released: every copy agrees"
fi
