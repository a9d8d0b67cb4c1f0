#!/usr/bin/env bash
# page_valid_test.sh PAGE VNU_JAR: the Nu Html Checker, the W3C validator's
# own, on the built page: no error and no warning, but for the one it gives
# of every inline script and style under a policy held in a meta element,
# whose hashes it does not compute (docs/web.md).
set -euo pipefail
page=$1 vnu=$2
report=$(java -jar "$vnu" --format gnu "$page" 2>&1) || true
policy=': info warning: Inline (script|style) violates Content Security Policy \(meta tag\): blocked by “(script|style)-src” directive'
problems=$(grep -vE "$policy" <<<"$report" | grep . || true)
if [ -n "$problems" ]; then
    echo "$problems"
    echo "FAIL: the Nu Html Checker's findings on $page above"
    exit 1
fi
echo "the Nu Html Checker: $page is valid HTML ($(grep -cE "$policy" <<<"$report" || true) inline scripts and styles under its policy)"
