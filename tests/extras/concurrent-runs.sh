#!/usr/bin/env bash
# Runs an extras test program in two processes at once, ROUNDS times, both
# with the same temporary folder, as two test runs on one machine do. Fails
# when either process fails or hangs (a FIFO test can wait forever on the
# other's FIFO): their scratch files got in each other's way.
# concurrent-runs.sh PROGRAM [ROUNDS]
set -u
program=$1; rounds=${2:-5}
limit=300  # seconds per process; a run takes a few
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"

status=0
declare -A pid
for round in $(seq "$rounds"); do
  for run in a b; do
    TEST_TMPDIR=$work/tmp timeout -k 10 $limit "$program" > "$work/$run.log" 2>&1 &
    pid[$run]=$!
  done
  for run in a b; do
    wait "${pid[$run]}"
    rc=$?
    last=$(grep -v '^[[:space:]]*$' "$work/$run.log" | tail -n 1)
    # A program that ran no test proves nothing.
    if [ $rc -ne 0 ] || ! [[ "$last" =~ ^[1-9][0-9]*\ passed,\ 0\ failed$ ]]; then
      if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
        echo "round $round, process $run: did not finish within $limit s, last line '$last'"
      else
        echo "round $round, process $run: exit code $rc, last line '$last'"
      fi
      grep -E -A 2 'Failure$' "$work/$run.log" | head -n 30
      grep -E '^\[  FAILED  \] .*\)$' "$work/$run.log"
      status=1
    fi
  done
  [ $status -eq 0 ] || break
done
[ $status -eq 0 ] && echo "$rounds rounds of two concurrent runs passed"
exit $status
