#!/usr/bin/env bash
# page_valid_test.sh PAGE VNU_JAR: the Nu Html Checker, the W3C validator's
# own, on the built page: no error and no warning, but for the one it gives
# of every inline script and style under a policy held in a meta element,
# whose hashes it does not compute (docs/web.md). In the same run it is
# shown a page with a misnested element, which it must reject.
set -euo pipefail
page=$1 vnu=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '<!DOCTYPE html>\n<html lang="en">\n<head><title>Misnested</title></head>\n<body><p><b>bold</p></b></body>\n</html>\n' \
    >"$work/misnested.html"
report=$(java -jar "$vnu" --format gnu "$work/misnested.html" "$page" 2>&1) || true
if ! grep -q "misnested.html\":4[.:].*error: " <<<"$report"; then
    echo "$report"
    echo "FAIL: the Nu Html Checker finds no error in a page with a misnested element"
    exit 1
fi
report=$(grep -v "misnested.html\":" <<<"$report" || true)
policy=': info warning: Inline (script|style) violates Content Security Policy \(meta tag\): blocked by “(script|style)-src” directive'
problems=$(grep -vE "$policy" <<<"$report" | grep . || true)
inline=$(grep -cE "$policy" <<<"$report" || true)
if [ -n "$problems" ]; then
    echo "$problems"
    echo "FAIL: the Nu Html Checker's findings on $page above"
    exit 1
fi
# A checker that never read the page says nothing of its inline script.
if [ "$inline" -eq 0 ]; then
    echo "FAIL: the Nu Html Checker names no inline script or style of $page"
    exit 1
fi
echo "the Nu Html Checker: $page is valid HTML ($inline inline scripts and styles under its policy); a misnested element is an error"
