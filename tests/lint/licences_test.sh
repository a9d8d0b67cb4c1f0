#!/usr/bin/env bash
# licences_test.sh SOURCE_DIR: REUSE's own lint on the clone: every file
# tracked has its copyright and licence (.reuse/dep5), and every licence
# named has its text in LICENSES/. It is first shown a tree with a file of
# neither, which it must reject.
set -euo pipefail
unlicensed=$(mktemp -d)
trap 'rm -rf "$unlicensed"' EXIT
echo "no copyright, no licence" >"$unlicensed/notes.txt"
if said=$(reuse --root "$unlicensed" lint 2>&1); then
    echo "$said"; echo "FAIL: REUSE passes a file without copyright or licence"; exit 1
fi
report=$(reuse --root "$1" lint 2>&1) || { echo "$report"; echo "FAIL: REUSE finds the files above without a licence"; exit 1; }
grep -E '^\* Files with (copyright|license) information' <<<"$report"
grep -m1 'compliant with version' <<<"$report"
