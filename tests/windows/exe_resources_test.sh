#!/usr/bin/env bash
# exe_resources_test.sh EXE ICONS VERSION OBJDUMP: what Explorer and Windows
# read of quillmere.exe: a GUI program (no console window beside the
# drawing), the icon at every size ICONS has, the version, and a manifest
# that makes it per-monitor DPI aware.
set -euo pipefail
exe=$1 icons=$2 version=$3 objdump=$4
. "$(dirname "$0")/../test_lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

subsystem=$("$objdump" -p "$exe" | sed -n 's/^Subsystem.*(\(.*\))$/\1/p')
if [ "$subsystem" = "Windows GUI" ]; then ok "a Windows GUI program"
else bad "quillmere.exe is a '$subsystem' program, not a Windows GUI one"; fi

wrestool -x --type=14 "$exe" >"$work/icon.ico" # icotool reads a file, not a pipe
sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | xargs)
project_sizes=$(find "$icons" -name '*-*.png' | sed 's/.*-\([0-9]*\)\.png$/\1/' | sort -n | xargs)
if [ -n "$sizes" ] && [ "$sizes" = "$project_sizes" ]; then ok "the icon at $sizes px"
else bad "quillmere.exe's icon has sizes '$sizes', not '$project_sizes'"; fi

strings=$(wrestool -x --type=16 --raw "$exe" | strings -el)
missing=""
for value in ProductName Quillmere FileVersion "$version" ProductVersion LegalCopyright; do
    grep -qx -- "$value" <<<"$strings" || missing+=" '$value'"
done
if [ -z "$missing" ]; then ok "its version, $version, and copyright"
else bad "quillmere.exe's version resource lacks$missing: $strings"; fi

if wrestool -x --type=24 --raw "$exe" | python3 -c '
import sys, xml.etree.ElementTree as tree
v3 = "{urn:schemas-microsoft-com:asm.v3}"
settings = tree.parse(sys.stdin).getroot().find(f"{v3}application/{v3}windowsSettings")
awareness = settings.findtext("{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness", "")
aware = settings.findtext("{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware", "")
sys.exit(None if awareness.split(",")[0].strip() == "PerMonitorV2" and aware == "true/pm"
         else f"the manifest declares dpiAwareness {awareness!r}, dpiAware {aware!r}")'; then
    ok "per-monitor DPI aware (v2)"
else
    bad "quillmere.exe's manifest is not per-monitor DPI aware"
fi
finish "quillmere.exe reads as a Windows program should"
