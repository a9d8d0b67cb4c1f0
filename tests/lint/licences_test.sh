#!/usr/bin/env bash
# licences_test.sh SOURCE_DIR: REUSE's own lint on the clone: every file
# tracked has its copyright and licence (.reuse/dep5), and every licence
# named has its text in LICENSES/.
set -euo pipefail
report=$(reuse --root "$1" lint 2>&1) || { echo "$report"; echo "FAIL: REUSE finds the files above without a licence"; exit 1; }
grep -E '^\* Files with (copyright|license) information' <<<"$report"
grep -m1 'compliant with version' <<<"$report"
