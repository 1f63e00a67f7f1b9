#!/usr/bin/env bash
# The default skin passes the skin checker with no error and no warning, and its contact sheet is
# written. Usage: check_default_skin.sh DIST_DIR OUT_DIR (the sheet is left in OUT_DIR).
set -euo pipefail
dist=$(cd "$1" && pwd)
out=$2
mkdir -p "$out"
rm -f "$out/default-skin-sheet.png"
set +e
"$dist/moonrambler" --check-skin "$dist" --sheet "$out/default-skin-sheet.png" \
    >"$out/check.txt" 2>"$out/check.err"
status=$?
set -e
cat "$out/check.txt"
expected="checked $dist: no errors, no warnings"
[ "$status" -eq 0 ] || { echo "FAILED: exit status $status, expected 0" >&2; exit 1; }
[ "$(cat "$out/check.txt")" = "$expected" ] ||
    { echo "FAILED: expected exactly the line '$expected'" >&2; exit 1; }
size=$(identify -format '%wx%h' "$out/default-skin-sheet.png") ||
    { echo "FAILED: no contact sheet written" >&2; exit 1; }
echo "contact sheet $out/default-skin-sheet.png, $size"
