#!/usr/bin/env bash
# shallow_clone_test.sh: in a shallow clone, which cannot tell which commit
# released a version, scripts/release of a dated version stops at once,
# saying why once, before it builds anything.
set -euo pipefail
source=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone --quiet --depth 1 "file://$source" "$work/clone"
sed -i '1s/.*/Quillmere 9.9.9 (2026-12-31)/' "$work/clone/NEWS"
git -C "$work/clone" -c user.name=T -c user.email=t@example.org commit --quiet -am "Quillmere 9.9.9"
status=0
out=$("$work/clone/scripts/release" 2>&1) || status=$?
reason="FAIL: a shallow clone cannot tell which commit released what: clone the whole history"
if [ "$status" -ne 1 ] || [ "$out" != "$reason" ] || [ -e "$work/clone/build" ]; then
    echo "FAIL: scripts/release in a shallow clone: status $status, $([ -e "$work/clone/build" ] && echo "built" || echo "built nothing"), said:"
    echo "$out"
    exit 1
fi
echo "ok: scripts/release in a shallow clone stops at once: $out"
