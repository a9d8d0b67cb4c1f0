#!/usr/bin/env bash
# page_valid_test.sh PAGE VNU_JAR: the Nu Html Checker, the W3C validator's
# own, on the built page: no error and no warning, but for the one it gives
# of every inline script and style under a policy held in a meta element,
# whose hashes it does not compute (docs/web.md).
set -euo pipefail
page=$1 vnu=$2
status=0
report=$(java -jar "$vnu" --format gnu "$page" 2>&1) || status=$?
policy=': info warning: Inline (script|style) violates Content Security Policy \(meta tag\): blocked by “(script|style)-src” directive'
problems=$(grep -vE "$policy" <<<"$report" | grep . || true)
inline=$(grep -cE "$policy" <<<"$report" || true)
if [ -n "$problems" ]; then
    echo "$problems"
    echo "FAIL: the Nu Html Checker's findings on $page above"
    exit 1
fi
# A checker that failed, or never read the page, says nothing of its inline script.
if [ "$status" -ne 0 ] || [ "$inline" -eq 0 ]; then
    echo "FAIL: the Nu Html Checker ended with status $status, naming $inline inline scripts and styles"
    exit 1
fi
echo "the Nu Html Checker: $page is valid HTML ($inline inline scripts and styles under its policy)"
