#!/usr/bin/env bash
# Runs one Windows test program under Wine. It passes only when the program's
# own last line reads "N passed, 0 failed" (a program Wine could not start may
# exit 0 and print nothing).
set -u
exe=$1; shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
wine "$exe" "$@" 2>&1 | tr -d '\r' | tee "$out"
last=$(grep -v '^[[:space:]]*$' "$out" | tail -n 1)
if [[ "$last" =~ ^[0-9]+\ passed,\ 0\ failed$ ]]; then
  exit 0
fi
echo "wine-test: last line was not 'N passed, 0 failed': '$last'" >&2
exit 1
