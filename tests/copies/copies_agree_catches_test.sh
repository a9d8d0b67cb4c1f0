#!/usr/bin/env bash
# copies_agree_catches_test.sh VERSION: copies_agree_test.sh on small changes of this
# project's own copies: the forms of debian/copyright a maintainer may write
# pass, and every copy that names another version or date fails.
set -euo pipefail
version=$1
source=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# fixture: the copies as they stand, in $work/tree.
fixture() {
    rm -rf "$work/tree" && mkdir -p "$work/tree/data"
    cp "$source/NEWS" "$source/LICENSE" "$work/tree/"
    cp "$source/data/quillmere.6" "$source/data/io.github.quillmere.Quillmere.metainfo.xml" "$work/tree/data/"
    if [ -d "$source/debian" ]; then
        mkdir "$work/tree/debian" && cp "$source/debian/changelog" "$source/debian/copyright" "$work/tree/debian/"
    fi
}
# split_licence: debian/copyright with a Source field, the licence in a
# paragraph of its own, and a stanza for debian/*, as a Debian maintainer writes it.
split_licence() {
    awk 'NR == 1, /^$/ { if (/^$/) print "Source: https://example.org/quillmere"; print; next }
        /^License: Expat$/ { print; print ""; print "Files: debian/*"; print "Copyright: 2026 A Maintainer"
                             print "License: Expat"; print ""; print "License: Expat"; next }
        { print }' "$source/debian/copyright" >"$work/tree/debian/copyright"
}
# expect pass|fail DESCRIPTION [VERSION]: copies_agree_test.sh on the fixture as
# changed, for a build of VERSION (the build's own by default).
expect() {
    local got=pass
    "$source/tests/copies/copies_agree_test.sh" "$work/tree" "${3:-$version}" >"$work/out" 2>&1 || got=fail
    if [ "$got" = "$1" ]; then echo "ok: $2 ($got)"; else
        echo "FAIL: $2: expected $1, got $got: $(cat "$work/out")"; failed=1; fi
}

fixture; expect pass "the copies as they stand"
fixture; expect fail "a build of another version" "9.$version"
fixture; sed -i '1s/([0-9-]*)/(1999-01-01)/' "$work/tree/NEWS"; expect fail "NEWS dated otherwise than the man page"
fixture; sed -i 's/^\(\.TH QUILLMERE 6 \)[0-9-]*/\11999-01-01/' "$work/tree/data/quillmere.6"; expect fail "the man page's date"
fixture; sed -i 's/<release version="[^"]*"/<release version="0.9"/' "$work/tree/data/io.github.quillmere.Quillmere.metainfo.xml"
expect fail "the AppStream release's version"
if [ -f "$source/debian/changelog" ]; then
    fixture; sed -i "1s/($version-/(0.9-/" "$work/tree/debian/changelog"; expect fail "Debian's upstream version"
    fixture; split_licence; expect pass "a Source field, a stanza for debian/* and a stand-alone licence"
    fixture; split_licence; sed -i 's/^ Permission is hereby granted/ Permission is granted/' "$work/tree/debian/copyright"
    expect fail "a stand-alone licence that is not LICENSE's"
    fixture; sed -i 's/^Copyright: 2026 /Copyright: 1999 /' "$work/tree/debian/copyright"; expect fail "another copyright holder"
fi
exit "$failed"
