#!/usr/bin/env bash
# Builds the preset-reader fuzzers with Debian's clang (libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer) in build/fuzz-extras and
# runs each for a fixed count of inputs: scripts/extras-fuzz.sh [RUNS]
# (default 30000 each). Fails on any crash, sanitizer report, or parameter or
# stored preset value left non-finite or out of range.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$ORV_ROOT"

runs=${1:-30000}
orv_apt_install clang libclang-rt-dev cmake ninja-build

dir=$ORV_BUILD/fuzz-extras
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$ORV_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORV_SANITIZE=ON -DORV_FUZZ=ON \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
fi
readers=(program bank presets)
cmake --build "$dir" -j "$ORV_JOBS" --target $(printf 'extras_%s_fuzzer ' "${readers[@]}")

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
for reader in "${readers[@]}"; do
  mkdir -p "$corpus/$reader"
  orv_log "fuzzing the $reader reader: $runs inputs"
  start=$(date +%s)
  "$dir/tests/extras/extras_${reader}_fuzzer" -runs="$runs" -seed=1 -max_len=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$dir/" "$corpus/$reader"
  orv_log "fuzzing done: $runs inputs in $(( $(date +%s) - start )) s"
done
