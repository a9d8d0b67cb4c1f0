#!/usr/bin/env bash
# install_test.sh BUILD_DIR: the install lays out what a desktop expects, and
# the .deb names the libraries it needs and runs once unpacked.
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/quillmere share/man/man6/quillmere.6 share/applications/quillmere.desktop; do
    [ -f "$work/prefix/$file" ] || fail "install has no $file"
done
[ -x "$work/prefix/bin/quillmere" ] || fail "bin/quillmere is not executable"
desktop-file-validate "$work/prefix/share/applications/quillmere.desktop" || fail "desktop entry"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/prefix/share/man/man6/quillmere.6" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page: $warnings"
echo "install layout: ok"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null 2>&1) || fail "cpack"
deb=$(ls "$work"/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libglut libglu1 'libgl1\|libopengl0' libc6 libstdc++6; do
    grep -q "$library" <<<"$depends" || fail ".deb Depends lacks $library: $depends"
done
apt-get install --simulate "$deb" >/dev/null 2>&1 || fail "apt cannot install $deb"
dpkg-deb -x "$deb" "$work/unpacked"
[ -f "$work/unpacked/usr/share/applications/quillmere.desktop" ] || fail ".deb lacks the desktop entry"
status=0
xvfb-run -a sh -c "'$work/unpacked/usr/bin/quillmere' & sleep 2; xdotool key q; wait \$!" || status=$?
[ "$status" -eq 0 ] || fail "the packaged program ended with status $status"
echo "package $(basename "$deb"): ok (Depends: $depends)"
