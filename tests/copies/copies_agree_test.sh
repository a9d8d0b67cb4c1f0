#!/usr/bin/env bash
# copies_agree_test.sh SOURCE_DIR VERSION: the version is the build's (CMake's
# project) and NEWS's latest entry, released (dated) or not; the copies others
# need must say the same: the man page and the AppStream release name NEWS's
# latest release, and where debian/ is there, Debian's changelog packages the
# version (a snapshot of it while unreleased: VERSION~...) in a release's
# distribution or, while unreleased, UNRELEASED, and its copyright is
# LICENSE's, as
# .reuse/dep5's is. In a git clone, a released version must be the work of its
# release commit: a commit after it must carry the next version.
set -euo pipefail
source=$1 version=$2
. "$(dirname "$0")/../../scripts/common.sh"
. "$project_root/scripts/versions.sh"
project_root=$source

# dep5_of_all_files copyright|name|licence COPYRIGHT_FILE: what a
# machine-readable copyright file (debian/copyright, .reuse/dep5) says of
# "Files: *", read paragraph by paragraph: its first Copyright line, its
# licence's name, or its licence's text, given in that paragraph or in a
# stand-alone License paragraph of the same name ("." lines made blank).
dep5_of_all_files() {
    awk -v want="$1" 'BEGIN { RS = ""; FS = "\n" }
        {
            files = copyright = license = body = field = ""
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^[A-Za-z-]+:/) {
                    field = substr($i, 1, index($i, ":") - 1)
                    value = substr($i, index($i, ":") + 1); sub(/^[ \t]+/, "", value)
                    if (field == "Files") files = value
                    else if (field == "Copyright") copyright = value
                    else if (field == "License") license = value
                } else if (field == "License" && $i ~ /^[ \t]/) {
                    line = substr($i, 2); if (line == ".") line = ""
                    body = body line "\n"
                }
            }
            if (files == "*") { holder = copyright; name = license; text = body }
            else if (NR > 1 && files == "" && license != "") standalone[license] = body
        }
        END {
            if (text == "") text = standalone[name]
            if (want == "copyright") print holder; else if (want == "name") print name; else printf "%s", text
        }' "$2"
}
entry=$(news_entry)
[ -n "$entry" ] || fail "NEWS does not open with 'Quillmere VERSION (YYYY-MM-DD)' or 'Quillmere VERSION (unreleased)'"
[ "${entry% *}" = "$version" ] || fail "NEWS's latest entry is ${entry% *}, the build's $version"
state=${entry#* }
# The latest release: the first dated entry.
release=$(news_releases | sed -n 1p)
[ -n "$release" ] || fail "NEWS dates no release"
released=${release#* } release=${release% *}

grep -q "^\.TH QUILLMERE 6 $released \"Quillmere $release\"" "$source/data/quillmere.6" ||
    fail "the man page does not name release $release of $released"
metainfo=$(grep -m1 -o '<release [^>]*>' "$source/data/$app_id.metainfo.xml")
[ "${metainfo%/>}" = "<release version=\"$release\" date=\"$released\"" ] || [ "$metainfo" = "<release version=\"$release\" date=\"$released\">" ] ||
    fail "the metainfo's latest release is $metainfo, NEWS's $release of $released"
grep -q "^Copyright (c) [0-9]\{4\} " "$source/LICENSE" || fail "LICENSE names no copyright"
# What REUSE's tools read of every file: LICENSE's holder, under MIT (SPDX's
# name for it, which LICENSES/ holds).
holder=$(dep5_of_all_files copyright "$source/.reuse/dep5")
grep -qx "Copyright (c) $holder" "$source/LICENSE" || fail "LICENSE does not name the copyright of .reuse/dep5: $holder"
[ "$(dep5_of_all_files name "$source/.reuse/dep5")" = MIT ] || fail ".reuse/dep5 gives every file another licence than MIT"

if [ "$state" != unreleased ] && [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$(realpath "$source")" ]; then
    if [ "$(git -C "$source" rev-parse --is-shallow-repository)" = true ]; then
        echo "a shallow clone: which commit released $version is not checked"
    else
        commit=$(release_commit "$version")
        [ -z "$commit" ] || [ "$commit" = "$(git -C "$source" rev-parse HEAD)" ] ||
            fail "$version was released by commit $commit; a commit after it carries the next version, '(unreleased)' in NEWS (docs/releasing.md)"
    fi
fi

# The upstream tarball has no debian/; a Debian source tree must agree with it.
if [ -d "$source/debian" ]; then
    # The first line's "(EPOCH:UPSTREAM-REVISION)", epoch and revision dropped.
    debian=$(sed -n '1s/^[^ ]* (\([0-9]*:\)\{0,1\}\(.*\)-[^-)]*).*/\2/p' "$source/debian/changelog")
    distribution=$(sed -n '1s/^[^ ]* ([^)]*) \([^;]*\);.*/\1/p' "$source/debian/changelog")
    if [ "$state" = unreleased ]; then
        [ "$debian" = "$version" ] || [[ $debian == "$version~"* ]] ||
            fail "debian/changelog packages upstream version '$debian', not $version or a snapshot of it"
        [ "$distribution" = UNRELEASED ] || fail "$version is unreleased, but debian/changelog's entry is for $distribution"
    else
        [ "$debian" = "$version" ] || fail "debian/changelog packages upstream version '$debian', not $version"
        [ "$distribution" != UNRELEASED ] || fail "$version is released, but debian/changelog's entry is UNRELEASED"
    fi
    holder=$(dep5_of_all_files copyright "$source/debian/copyright")
    grep -qx "Copyright (c) $holder" "$source/LICENSE" || fail "LICENSE does not name the copyright of debian/copyright: $holder"
    [ "$(dep5_of_all_files name "$source/debian/copyright")" = Expat ] || fail "debian/copyright's licence is not Expat, Debian's name for MIT"
    diff <(dep5_of_all_files licence "$source/debian/copyright") \
        <(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE") || fail "LICENSE and debian/copyright differ"
    echo "version $version ($state); Debian packages it, with the same copyright"
else
    echo "version $version ($state): every copy agrees"
fi
