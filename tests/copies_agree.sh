#!/usr/bin/env bash
# copies_agree.sh SOURCE_DIR VERSION: the version and the release date live in
# debian/changelog, the copyright in debian/copyright; the few copies that
# others need (the build's VERSION, the man page, the AppStream release, the
# top-level LICENSE) must say the same.
set -euo pipefail
source=$1 version=$2
fail() { echo "FAIL: $*"; exit 1; }
changelog=$source/debian/changelog
released=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
[ "$(dpkg-parsechangelog -l "$changelog" -S Version)" = "$version" ] || fail "the build's version $version is not the changelog's"

grep -q "^\.TH QUILLMERE 6 [0-9-]* \"Quillmere $version\"" "$source/docs/quillmere.6" ||
    fail "the man page does not name version $version"
latest=$(grep -m1 -o '<release [^>]*>' "$source/docs/io.github.quillmere.Quillmere.metainfo.xml")
[ "$latest" = "<release version=\"$version\" date=\"$released\">" ] ||
    fail "the metainfo's latest release is $latest, the changelog's $version of $released"

# DEP-5 keeps the licence as an indented paragraph, with "." for a blank line.
holder=$(sed -n 's/^Copyright: //p' "$source/debian/copyright")
grep -qx "Copyright (c) $holder" "$source/LICENSE" || fail "LICENSE does not name the copyright of debian/copyright: $holder"
diff <(sed -n '/^License: Expat/,$p' "$source/debian/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//') \
    <(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE") || fail "LICENSE and debian/copyright differ"
echo "version $version of $released, copyright $holder: every copy agrees"
