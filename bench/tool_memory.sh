#!/usr/bin/env bash
# Wall time and peak resident memory of the orvandel tool on a long file.
#
#   bench/tool_memory.sh ORVANDEL [CORE]
#
# ORVANDEL is the orvandel program to measure (e.g. a Release build's
# build/native/tools/orvandel/orvandel). The script makes a 10-minute 48 kHz
# stereo float WAV with `orvandel signal` and, from it, a second file of the
# same length to use as a sidechain, then runs each of
#   render, render --sidechain, model --gr, snapshot --render, snapshot
# and, for comparison when sox is installed, `sox IN OUT compand ...`, each
# pinned on CORE (default: the last one) with taskset, and prints one line
# per run: wall seconds and peak resident KiB as /usr/bin/time (GNU time)
# reports them. The files live in a temporary folder (about 1.4 GB) that is
# removed at the end; ORV_BENCH_DIR names another folder to keep them.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 ORVANDEL [CORE]" >&2
  exit 2
fi
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
core=${2:-$(($(nproc) - 1))}
[ -x "$tool" ] || { echo "$0: '$1' is not an executable" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "$0: needs GNU time as /usr/bin/time" >&2; exit 2; }
command -v taskset > /dev/null || { echo "$0: needs taskset (util-linux)" >&2; exit 2; }

if [ -n "${ORV_BENCH_DIR:-}" ]; then
  work=$ORV_BENCH_DIR
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
cd "$work"

echo "making the files in $work"
"$tool" signal in.wav --seconds 600
"$tool" model in.wav key.wav --model FET --threshold -30 --ratio 8 --oversampling 1

# One run: a label, then the command; its own output goes to run.log.
measure()
{
  local label=$1
  shift
  local report
  if ! /usr/bin/time -o time.txt -f '%e %M' taskset -c "$core" "$@" > run.log 2>&1; then
    echo "$label: failed" >&2
    cat run.log >&2
    exit 1
  fi
  read -r seconds kib < time.txt
  printf '%-22s %8s s %10s KiB\n' "$label" "$seconds" "$kib"
}

echo "$tool, pinned on core $core"
printf '%-22s %10s %14s\n' "run" "wall" "peak RSS"
measure "render" "$tool" render in.wav out.wav
measure "render --sidechain" "$tool" render in.wav out.wav --sidechain key.wav --set Sidechain=EXT. --set Threshold=-30
measure "model --gr" "$tool" model in.wav out.wav --gr gr.csv
measure "snapshot --render" "$tool" snapshot out.png --render in.wav
measure "snapshot" "$tool" snapshot out.png
if command -v sox > /dev/null; then
  measure "sox compand" sox in.wav out.wav compand 0.001,0.1 -60,-60,-20,-20,0,-16 0
else
  echo "sox compand: skipped, sox is not installed"
fi
