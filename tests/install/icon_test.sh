#!/usr/bin/env bash
# icon_test.sh FRAME_LOG: the committed icon is the one scripts/make-icon makes
# from this field, at the sizes it makes, and its PNGs are of the sizes their
# names give.
set -euo pipefail
frame_log=$1
source=$(dirname "$0")/../..
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$source/scripts/make-icon" "$frame_log" "$work" >/dev/null
. "$source/scripts/common.sh"
id=$app_id
cmp "$work/$id.svg" "$source/data/icons/$id.svg" ||
    { echo "data/icons/$id.svg is not what scripts/make-icon makes now"; exit 1; }
made=$(cd "$work" && echo ./*.png) committed=$(cd "$source/data/icons" && echo ./*.png)
[ "$made" = "$committed" ] || { echo "data/icons has PNGs '$committed', scripts/make-icon makes '$made'"; exit 1; }
for png in "$source"/data/icons/"$id"-*.png; do
    size=${png##*-} size=${size%.png}
    [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] || { echo "$png is not $size px square"; exit 1; }
done
echo "icon: remade from frame_log, the same"
