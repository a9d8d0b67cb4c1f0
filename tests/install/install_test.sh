#!/usr/bin/env bash
# install_test.sh BUILD_DIR: the install lays out what a desktop and a software
# centre expect. (The Debian package is proven by scripts/debian-package.)
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../../scripts/common.sh"
id=$app_id

cmake --install "$build" --prefix "$work/prefix" >/dev/null
prefix=$work/prefix
for file in "${installed_files[@]}"; do
    [ -f "$prefix/$file" ] || fail "install has no $file"
done
[ -x "$prefix/bin/quillmere" ] || fail "bin/quillmere is not executable"

entry=$prefix/share/applications/$id.desktop
desktop-file-validate "$entry" || fail "desktop entry"
icon=$(sed -n 's/^Icon=//p' "$entry")
ls "$prefix"/share/icons/hicolor/*/apps/"$icon".{svg,png} >/dev/null 2>&1 || fail "the entry's icon '$icon' is not installed"
metainfo=$prefix/share/metainfo/$id.metainfo.xml
grep -q "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $(basename "$entry")"
problems=$(metainfo_problems "$metainfo")
[ -z "$problems" ] || fail "metainfo: $problems"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/quillmere.6" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page: $warnings"

# The desktop guide's removal, as written, of an install under a home with a
# space in its name: it takes away every file the install put there.
home="$work/a home/.local"
cmake --install "$build" --prefix "$home" >/dev/null
mkdir -p "$work/source/build" && ln -s "$build" "$work/source/build/release"
(cd "$work/source" && "$project_root/scripts/guide" here docs/desktop.md uninstall-home) >/dev/null ||
    fail "the guide's removal failed"
left=$(find "$home" -type f)
[ -z "$left" ] || fail "the guide's removal left: $left"
echo "install layout: ok, and the desktop guide's removal takes it away"
