#!/usr/bin/env bash
# icon_test.sh FRAME_LOG: the committed icon is the one scripts/make-icon makes
# from this field, and its PNGs are of the sizes their names give.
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
for size in 32 48 64 128 256; do
    [ "$(identify -format '%wx%h' "$source/data/icons/$id-$size.png")" = "${size}x$size" ] ||
        { echo "$id-$size.png is not $size px square"; exit 1; }
done
echo "icon: remade from frame_log, the same"
