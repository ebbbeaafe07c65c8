#!/usr/bin/env bash
# Runs one Windows test program under Wine: wine-test.sh LOADER PROGRAM [args].
# It passes only when the program's own last line reads "N passed, 0 failed"
# (a program Wine could not start may exit 0 and print nothing).
set -u
loader=$1; exe=$2; shift 2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# Into a file, not a pipe: Wine's service processes may hold a pipe open.
"$loader" "$exe" "$@" > "$out" 2>&1 < /dev/null
rc=$?
sed -i 's/\r$//' "$out"
cat "$out"
last=$(grep -v '^[[:space:]]*$' "$out" | tail -n 1)
if [ "$rc" -eq 0 ] && [[ "$last" =~ ^[0-9]+\ passed,\ 0\ failed$ ]]; then
  exit 0
fi
echo "wine-test: exit code $rc, last line '$last' (expected 'N passed, 0 failed')" >&2
exit 1
