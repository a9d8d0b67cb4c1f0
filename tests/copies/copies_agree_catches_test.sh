#!/usr/bin/env bash
# copies_agree_catches_test.sh VERSION: copies_agree_test.sh on small changes of this
# project's own copies: the forms of debian/copyright a maintainer may write
# pass, a release and the next version unreleased pass, and every copy that
# names another version, date or state fails, as does, in a git clone, a
# commit after a release that still says it.
set -euo pipefail
version=$1
source=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$source/tests/test_lib.sh"
. "$source/scripts/common.sh" # app_id

# fixture: the copies as they stand, in $work/tree.
fixture() {
    rm -rf "$work/tree" && mkdir -p "$work/tree/data"
    cp "$source/NEWS" "$source/LICENSE" "$work/tree/"
    mkdir "$work/tree/.reuse" && cp "$source/.reuse/dep5" "$work/tree/.reuse/"
    cp "$source/data/quillmere.6" "$source/data/$app_id.metainfo.xml" "$work/tree/data/"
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
# verdict pass DESCRIPTION [VERSION]: copies_agree_test.sh on the fixture as
# changed, for a build of VERSION (the build's own by default), must pass.
# verdict 'fail: REASON' DESCRIPTION [VERSION]: it must fail, and say REASON
# (an extended regular expression), not some other failure.
verdict() {
    local got=pass
    "$source/tests/copies/copies_agree_test.sh" "$work/tree" "${3:-$version}" >"$work/out" 2>&1 || got=fail
    if [ "$1" = pass ] && [ "$got" = pass ]; then ok "$2 (pass)"
    elif [ "$1" != pass ] && [ "$got" = fail ] && grep -qE "^FAIL: ${1#fail: }" "$work/out"; then ok "$2 (fail)"
    else bad "$2: expected $1, got $got: $(cat "$work/out")"; fi
}

# released: the fixture made the release of VERSION on 2026-12-31, in every copy.
released() {
    sed -i "1s/.*/Quillmere $version (2026-12-31)/" "$work/tree/NEWS"
    sed -i "1s/^\(\.TH QUILLMERE 6 \)[^ ]* \"[^\"]*\"/\12026-12-31 \"Quillmere $version\"/" "$work/tree/data/quillmere.6"
    sed -i "0,/<release version=\"[^\"]*\" date=\"[^\"]*\"/s//<release version=\"$version\" date=\"2026-12-31\"/" \
        "$work/tree/data/$app_id.metainfo.xml"
    [ ! -d "$work/tree/debian" ] || sed -i "1s/^quillmere ([^)]*) [^;]*;/quillmere ($version-1) unstable;/" "$work/tree/debian/changelog"
}
# next: then 9.9.9, unreleased, in NEWS and Debian's changelog.
next() {
    printf 'Quillmere 9.9.9 (unreleased)\n\n  * Work.\n\n' | cat - "$work/tree/NEWS" >"$work/news" && mv "$work/news" "$work/tree/NEWS"
    [ ! -d "$work/tree/debian" ] || { printf 'quillmere (9.9.9-1) UNRELEASED; urgency=medium\n\n  * Work.\n\n -- A <a@example.org>  Fri, 01 Jan 2027 12:00:00 +0000\n\n' |
        cat - "$work/tree/debian/changelog" >"$work/changelog" && mv "$work/changelog" "$work/tree/debian/changelog"; }
}
# commit MESSAGE: the fixture as a commit of its own git history.
commit() {
    git -C "$work/tree" add -A && git -C "$work/tree" -c user.name=T -c user.email=t@example.org commit -q -m "$1"
}

fixture; verdict pass "the copies as they stand"
fixture; verdict 'fail: NEWS'\''s latest entry is [^ ]*, the build'\''s 9\.' "a build of another version" "9.$version"
fixture; sed -i '0,/^Quillmere [^ ]* ([0-9-]*)$/s/([0-9-]*)$/(1999-01-01)/' "$work/tree/NEWS"; verdict 'fail: the man page does not name release [^ ]* of 1999-01-01' "NEWS's latest release dated otherwise than the man page"
fixture; sed -i 's/^\(\.TH QUILLMERE 6 \)[0-9-]*/\11999-01-01/' "$work/tree/data/quillmere.6"; verdict 'fail: the man page does not name release' "the man page's date"
fixture; sed -i 's/<release version="[^"]*"/<release version="0.9"/' "$work/tree/data/$app_id.metainfo.xml"
verdict 'fail: the metainfo'\''s latest release is <release version="0.9"' "the AppStream release's version"
fixture; sed -i '1s/ (.*)$/ (soon)/' "$work/tree/NEWS"; verdict 'fail: NEWS does not open with' "NEWS's latest entry neither dated nor unreleased"
fixture; sed -i 's/^Copyright: 2026 /Copyright: 1999 /' "$work/tree/.reuse/dep5"; verdict 'fail: LICENSE does not name the copyright of .reuse/dep5' "REUSE's copyright holder"
fixture; sed -i 's/^License: MIT$/License: BSD-2-Clause/' "$work/tree/.reuse/dep5"; verdict 'fail: \.reuse/dep5 gives every file another licence' "REUSE's licence"
fixture; released; verdict pass "a release"
fixture; released; next; verdict pass "the next version, unreleased" 9.9.9
if [ -f "$source/debian/changelog" ]; then
    fixture; sed -i "1s/^quillmere ([0-9:]*[^-]*-/quillmere (0.9-/" "$work/tree/debian/changelog"; verdict 'fail: debian/changelog packages upstream version '\''0.9'\''' "Debian's upstream version"
    fixture; released; sed -i '1s/) unstable;/) UNRELEASED;/' "$work/tree/debian/changelog"; verdict 'fail: [^ ]* is released, but debian/changelog'\''s entry is UNRELEASED' "a release whose Debian entry is UNRELEASED"
    fixture; released; next; sed -i '1s/(9.9.9-1)/(9.9.9~git20270101.0123456789ab-1~deb12u1)/' "$work/tree/debian/changelog"
    verdict pass "a snapshot of the unreleased version, built for Debian 12" 9.9.9
    fixture; released; next; sed -i '1s/) UNRELEASED;/) unstable;/' "$work/tree/debian/changelog"; verdict 'fail: 9\.9\.9 is unreleased, but debian/changelog'\''s entry is for unstable' "the unreleased version in Debian's unstable" 9.9.9
    fixture; split_licence; verdict pass "a Source field, a stanza for debian/* and a stand-alone licence"
    fixture; split_licence; sed -i 's/^ Permission is hereby granted/ Permission is granted/' "$work/tree/debian/copyright"
    verdict 'fail: LICENSE and debian/copyright differ' "a stand-alone licence that is not LICENSE's"
    fixture; sed -i 's/^Copyright: 2026 /Copyright: 1999 /' "$work/tree/debian/copyright"; verdict 'fail: LICENSE does not name the copyright of debian/copyright' "another copyright holder"
    fixture; sed -i 's/^License: Expat$/License: MIT/' "$work/tree/debian/copyright"; verdict 'fail: debian/copyright'\''s licence is not Expat' "Debian's licence named as SPDX names it"
fi
# In a git clone: the release commit passes, a later one still saying its
# version fails, and the next version's commit passes. A build from the
# tarball may have no git at all, and then no history to check.
if command -v git >/dev/null; then
    fixture; released; git init -q "$work/tree"; commit "Quillmere $version"; verdict pass "the release's own commit"
    echo "a change" >"$work/tree/CHANGE"; commit "a change after the release"
    verdict 'fail: [^ ]* was released by commit [0-9a-f]+; a commit after it carries the next version' "a commit after the release that still says its version"
    next; commit "the next version"; verdict pass "the commit after the release, naming the next version" 9.9.9
else
    echo "no git here: the release commit's checks are not run"
fi
finish "copies_agree catches every changed copy and passes every form it must"
