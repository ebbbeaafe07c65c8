#!/usr/bin/env bash
# Installs what is missing, builds the native target and runs the demo: a
# generated test signal (drum-like transients over a sustained tone, stereo,
# 48 kHz) rendered through the whole effect with each model into out/.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$ORV_ROOT"

orv_install_native
orv_configure native -DCMAKE_BUILD_TYPE=Release
orv_build native

tool=$ORV_BUILD/native/tools/orvandel/orvandel
mkdir -p out
"$tool" signal out/demo-input.wav --seconds 4
orv_log "demo: out/demo-input.wav through each model (Threshold -24 dB, Ratio 4 : 1, other parameters at their defaults)"
for model in VCA FET OPTO EXP.; do
  name=$(printf '%s' "$model" | tr -d . | tr 'A-Z' 'a-z')
  line=$("$tool" render out/demo-input.wav "out/demo-$name.wav" \
           --set "Model=$model" --set Threshold=-24 --set Ratio=4)
  # "config 2-2, 48000 Hz, N frames; input ...; output ...; largest gain reduction ..."
  printf '%-5s %s -> out/demo-%s.wav\n' "$model" "${line#*frames; }" "$name"
done
orv_log "VST 3 plug-in: build/native/dist/DravoltOrvandel.vst3 (copy the folder into ~/.vst3/)"
