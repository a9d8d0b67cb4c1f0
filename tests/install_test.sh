#!/usr/bin/env bash
# install_test.sh BUILD_DIR: the install lays out what a desktop and a software
# centre expect, and the .deb is one lintian accepts, names the libraries it
# needs and runs once unpacked.
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
id=io.github.quillmere.Quillmere
files=(bin/quillmere share/man/man6/quillmere.6.gz share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg
    share/icons/hicolor/48x48/apps/$id.png share/doc/quillmere/copyright share/doc/quillmere/changelog.gz)

cmake --install "$build" --prefix "$work/prefix" >/dev/null
prefix=$work/prefix
for file in "${files[@]}"; do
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
# The project has no web home yet, and an invented address would be worse
# than none: AppStream 1.0 (Debian 13) warns that the homepage is missing, and
# that one warning is let through. Every other error or warning fails.
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || true
grep -q "Validation" <<<"$report" || fail "metainfo not validated: $report"
! grep -E '^[EW]:' <<<"$report" | grep -qv ': url-homepage-missing$' || fail "metainfo: $report"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/quillmere.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page: $warnings"
echo "install layout: ok"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null 2>&1) || fail "cpack"
deb=$(ls "$work"/*.deb)
contents=$(dpkg-deb -c "$deb")
for file in "${files[@]}"; do
    grep -q " \./usr/$file\$" <<<"$contents" || fail ".deb lacks /usr/$file"
done
# Debian 13's lintian runs that validation too and reports the same missing
# homepage as a warning of its own; any other error or warning fails.
verdict=$(lintian --fail-on none "$deb" 2>&1) || fail "lintian did not run: $verdict"
! grep -E '^[EW]: ' <<<"$verdict" | grep -qv ': appstream-metadata-validation-failed ' || fail "lintian: $verdict"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libglut libglu1 'libgl1\|libopengl0' libc6 libstdc++6; do
    grep -q "$library" <<<"$depends" || fail ".deb Depends lacks $library: $depends"
done
apt-get install --simulate "$deb" >/dev/null 2>&1 || fail "apt cannot install $deb"
dpkg-deb -x "$deb" "$work/unpacked"
status=0
xvfb-run -a sh -c "'$work/unpacked/usr/bin/quillmere' & sleep 2; xdotool key q; wait \$!" || status=$?
[ "$status" -eq 0 ] || fail "the packaged program ended with status $status"
echo "package $(basename "$deb"): ok, lintian clean (Depends: $depends)"
