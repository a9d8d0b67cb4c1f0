#!/usr/bin/env bash
# copies_agree_test.sh SOURCE_DIR VERSION: the version is the build's (CMake's
# project), its release date the latest entry of NEWS; the copies others need
# (NEWS, the man page, the AppStream release and, where debian/ is there,
# Debian's upstream version and its copyright) must say the same.
set -euo pipefail
source=$1 version=$2
. "$(dirname "$0")/../../scripts/common.sh"

# dep5_of_all_files copyright|licence COPYRIGHT_FILE: what a machine-readable
# debian/copyright says of "Files: *", read paragraph by paragraph: its first
# Copyright line, or its licence's text, given in that paragraph or in a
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
            if (want == "copyright") print holder; else printf "%s", text
        }' "$2"
}
latest=$(grep -m1 '^Quillmere ' "$source/NEWS")
[[ $latest =~ ^Quillmere\ ([^ ]+)\ \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)$ ]] ||
    fail "NEWS does not open with 'Quillmere VERSION (YYYY-MM-DD)': $latest"
[ "${BASH_REMATCH[1]}" = "$version" ] || fail "NEWS's latest release is ${BASH_REMATCH[1]}, the build's $version"
released=${BASH_REMATCH[2]}

grep -q "^\.TH QUILLMERE 6 $released \"Quillmere $version\"" "$source/data/quillmere.6" ||
    fail "the man page does not name version $version of $released"
metainfo=$(grep -m1 -o '<release [^>]*>' "$source/data/io.github.quillmere.Quillmere.metainfo.xml")
[ "$metainfo" = "<release version=\"$version\" date=\"$released\">" ] ||
    fail "the metainfo's latest release is $metainfo, NEWS's $version of $released"
grep -q "^Copyright (c) [0-9]\{4\} " "$source/LICENSE" || fail "LICENSE names no copyright"

# The upstream tarball has no debian/; a Debian source tree must agree with it.
if [ -d "$source/debian" ]; then
    # The first line's "(EPOCH:UPSTREAM-REVISION)", epoch and revision dropped.
    debian=$(sed -n '1s/^[^ ]* (\([0-9]*:\)\{0,1\}\(.*\)-[^-)]*).*/\2/p' "$source/debian/changelog")
    [ "$debian" = "$version" ] || fail "debian/changelog packages upstream version '$debian', not $version"
    holder=$(dep5_of_all_files copyright "$source/debian/copyright")
    grep -qx "Copyright (c) $holder" "$source/LICENSE" || fail "LICENSE does not name the copyright of debian/copyright: $holder"
    diff <(dep5_of_all_files licence "$source/debian/copyright") \
        <(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE") || fail "LICENSE and debian/copyright differ"
    echo "version $version of $released; Debian packages it, with the same copyright"
else
    echo "version $version of $released: every copy agrees"
fi
