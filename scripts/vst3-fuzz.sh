#!/usr/bin/env bash
# Builds the VST 3 state fuzzer with Debian's clang (libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer) in build/fuzz-vst3 and runs
# it for a fixed count of inputs: scripts/vst3-fuzz.sh [RUNS] (default 100000).
# Fails on any crash, sanitizer report or parameter left non-finite or out of
# range.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$ORV_ROOT"

runs=${1:-100000}
orv_apt_install clang libclang-rt-dev cmake ninja-build llvm  # llvm: symbols in reports

dir=$ORV_BUILD/fuzz-vst3
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$ORV_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORV_SANITIZE=ON -DORV_FUZZ=ON \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
fi
cmake --build "$dir" --target vst3_state_fuzzer -j "$ORV_JOBS"

# A fresh corpus each run, seeded with an all-zero state.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
head -c 168 /dev/zero > "$corpus/zeros"

orv_log "fuzzing the VST 3 state: $runs inputs"
start=$(date +%s)
# Leaks are checked once, when the run ends: checking after every input whose
# allocations and frees differ (the editor's value texts grow now and then)
# would cost a full heap scan each time.
"$dir/tests/hosts/vst3/vst3_state_fuzzer" -runs="$runs" -seed=1 -max_len=400 -timeout=10 -detect_leaks=0 \
  -print_final_stats=1 -artifact_prefix="$dir/" "$corpus"
orv_log "fuzzing done: $runs inputs in $(( $(date +%s) - start )) s"
