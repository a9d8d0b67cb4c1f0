#!/usr/bin/env bash
# page_vs_native.sh NATIVE_BUILD WEB_BUILD [SECONDS]
# The page in headless Chromium, headless Firefox ESR and WebKitGTK's
# MiniBrowser on Xvfb, and the native program on Xvfb with Mesa's llvmpipe,
# side by side in one run: at 1280x800 and 1920x1080, on all cores and pinned
# to two (taskset -c 0,1), SECONDS (10 unless given) of each. Each has its
# floor beside it: the empty GLUT loop natively, an empty canvas on the same
# timer in the browsers.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
native=$(realpath "$1") web=$(realpath "$2") seconds=${3:-10}
export NODE_PATH=$web/harness/browser/node_modules

row='%-7s %-24s %7s %8s %7s %7s %9s\n'
# shellcheck disable=SC2059  # every line of the table has the one format
printf "$row" cores program fps median p95 max cpu/frame
for cores in all 0,1; do
    pin=()
    [ "$cores" = all ] || pin=(taskset -c "$cores")
    for screen in 1280x800 1920x1080; do
        "${pin[@]}" "$here/frame_pacing.sh" "$native" "$seconds" 2 "$screen" |
            awk -v cores="$cores" -v screen="$screen" -v row="$row" '
                $1 == "quillmere" { printf row, cores, "native " screen, $2, $3, $4, $5, $6 }
                $1 == "empty_loop" { printf row, cores, "native floor " screen, $2, $3, $4, $5, $6 }'
        for engine in chromium firefox webkit; do
            "${pin[@]}" node "$here/page_pacing.js" "$engine" "$web/quillmere.html" "$seconds" "$screen" |
                awk -v cores="$cores" -v row="$row" '{ printf row, cores, $1 " " $2 " " $3, $4, $5, $6, $7, $8 }'
        done
    done
done
