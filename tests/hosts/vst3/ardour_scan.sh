#!/usr/bin/env bash
# ardour_scan.sh BUNDLE: scans the VST 3 bundle with Ardour's scanner into an
# empty cache folder and checks that the plug-in was found with its class ID,
# stereo main buses and stereo sidechain input. The scanner exits 0 even when
# it fails, so what it printed and what it wrote are read instead.
# Exit 77 (skipped) when Ardour is not installed.
set -u
bundle=$1
scanner=$(ls /usr/lib/ardour*/ardour-vst3-scanner 2>/dev/null | sort -V | tail -n 1)
if [ -z "$scanner" ] || [ ! -x "$scanner" ]; then
  echo "ardour-vst3-scanner not found: install Debian's ardour package"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/cache" "$work/config"
HOME=$work/home XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config \
  LD_LIBRARY_PATH=$(dirname "$scanner") timeout 120 "$scanner" -v -f "$bundle" > "$work/out.txt" 2>&1 < /dev/null
cat "$work/out.txt"

fail() { echo "ardour scan: $*" >&2; exit 1; }
grep -q "Found Plugin: DravoltOrvandel" "$work/out.txt" || fail "the scanner did not report the plug-in"
cache=$(find "$work/cache" -name '*.v3i' | head -n 1)
[ -n "$cache" ] || fail "no cache file written"
for want in 'uid="F2AEE70D00DE4F4E44764C7444764F72"' 'name="DravoltOrvandel"' 'vendor="Dravolt"' \
            'category="Fx|Dynamics"' 'n_inputs="2"' 'n_outputs="2"' 'n_aux_inputs="2"'; do
  grep -qF "$want" "$cache" || fail "cache lacks $want"
done
echo "ardour scan: found DravoltOrvandel with a stereo sidechain input"
