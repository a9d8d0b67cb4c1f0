#!/usr/bin/env bash
# installs_take_turns_test.sh: steps side by side that each miss packages
# (as .ci/run's do on a fresh machine) install them one after the other,
# through a stand-in apt-get whose update, like apt's, fails at once while
# another holds the package lists.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/test_lib.sh

stand_ins=$(mktemp -d)
trap 'rm -rf "$stand_ins"' EXIT
cat >"$stand_ins/apt-get" <<'STAND_IN'
#!/bin/sh
case " $* " in *" update "*)
    mkdir "$(dirname "$0")/lists-held" 2>/dev/null || { echo "E: Could not get lock /var/lib/apt/lists/lock" >&2; exit 100; }
    sleep 1
    rmdir "$(dirname "$0")/lists-held" ;;
esac
STAND_IN
# Nothing is installed, and sudo, where the test is not root, is the stand-in's own.
printf '#!/bin/sh\nexit 1\n' >"$stand_ins/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$stand_ins/sudo"
chmod +x "$stand_ins"/*
PATH=$stand_ins:$PATH
. scripts/packages.sh

declare -A steps
for step in one two three; do
    need_packages "package-of-$step" >"$stand_ins/$step.log" 2>&1 &
    steps[$step]=$!
done
for step in one two three; do
    if wait "${steps[$step]}"; then
        ok "step $step installed what it missed"
    else
        bad "step $step: $(cat "$stand_ins/$step.log")"
    fi
done
finish "the installs took turns"
