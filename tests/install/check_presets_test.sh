#!/usr/bin/env bash
# check_presets_test.sh: ./check runs every preset's workflow but those it
# runs otherwise (the full suite, its own last step, and the quick one, its
# --quick), and when one fails it prints that one's log, still runs the
# rest, and stops there with a failure. ./check runs in a copy of its files,
# with cmake, shellcheck and dpkg-query stood in for, so that nothing is
# built or installed.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/test_lib.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/tree/cmake" "$work/bin"
cp check CMakePresets.json "$work/tree/"
cp scripts/packages.sh scripts/common.sh "$work/tree/scripts/"
cp cmake/linux-*.cmake "$work/tree/cmake/"
# The guide's blocks after the presets, and the full suite, say they ran.
printf '#!/bin/sh\necho "guide $*"\n' >"$work/tree/scripts/guide"
# cmake --workflow --preset NAME: passes, but for the preset named in FAILING;
# the presets are listed by cmake itself, and its other calls (the full
# suite's build before ESLint) pass.
# shellcheck disable=SC2016  # the stand-in expands them
printf '#!/bin/sh\n[ "$2" != --list-presets ] || exec %s "$@"\n[ "$1" = --workflow ] || exit 0\n' "$(command -v cmake)" >"$work/bin/cmake"
cat >>"$work/bin/cmake" <<'EOF'
echo "workflow $3"
[ "$3" != "$FAILING" ] || { echo "$3 broke here"; exit 1; }
echo "100% tests passed"
EOF
printf '#!/bin/sh\necho "install ok installed"\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\n' >"$work/bin/shellcheck"
chmod +x "$work/tree/scripts/guide" "$work/bin"/*

# run FAILING: ./check's output, with that preset failing (none when empty);
# sets status.
run() {
    status=0
    out=$(FAILING=$1 PATH="$work/bin:$PATH" "$work/tree/check" 2>&1) || status=$?
}

mapfile -t presets < <(cmake --workflow --list-presets | sed -n 's/^  "\(.*\)"$/\1/p' | grep -vx 'check\|quick'); wait $!
run ""
[ "$status" -eq 0 ] || bad "./check with every preset passing: status $status: $out"
for preset in "${presets[@]}"; do
    grep -qx "== $preset: 100% tests passed ([0-9]* s)" <<<"$out" || bad "./check does not run the $preset preset"
done
grep -q "^workflow check$" <<<"$out" || bad "./check does not end with the full suite"
ok "./check runs the ${#presets[@]} presets, then the full suite"

# One of the exact presets, which run side by side, and the page's, after them.
for failing in clang-O0 web; do
    run "$failing"
    [ "$status" -ne 0 ] || bad "./check with $failing failing: status 0"
    grep -q "^== $failing: FAILED$" <<<"$out" && grep -q "^$failing broke here$" <<<"$out" ||
        bad "./check does not print the log of $failing: $out"
    [ "$(grep -c "tests passed (" <<<"$out")" -eq $((${#presets[@]} - 1)) ] ||
        bad "./check with $failing failing did not run every other preset: $out"
    ! grep -q "^guide \|^workflow check$" <<<"$out" || bad "./check went on past $failing failing: $out"
done
ok "a failing preset: its log, every other preset, and ./check stops there"

finish "./check runs each preset and stops at a failing one"
