#!/usr/bin/env bash
# Checks the virtual display of the Windows tests (orv_xvfb_start):
# - when Xvfb does not come up, the start fails with a message;
# - it comes up beside X servers this machine cannot see: servers in a mount
#   namespace with a /tmp of their own (no lock or socket file here) that
#   hold display numbers through their abstract sockets, as a second checkout
#   testing in a container on the same network does. They hold the lowest
#   free number and :90 (or the first free one above). A client must reach
#   our server, not one of those (xdpyinfo connects). Skipped, saying so,
#   where Xvfb or xdpyinfo is missing or no mount namespace can be made.
# Every server it starts is a child of this shell; it ends only those still
# running as its own (orv_end_child), never a pid that another process may
# have taken since.
set -uo pipefail
source "$(dirname "$0")/common.sh"

work=$(mktemp -d)
hidden=()
hidden_ids=()
failed=0
fail() { echo "display check: $*" >&2; failed=1; }
cleanup()
{
  orv_xvfb_stop
  local i
  for i in "${!hidden[@]}"; do orv_end_child "${hidden[$i]}" "${hidden_ids[$i]}"; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display that never comes up: an Xvfb that hangs, and one that gives up.
# Started from this shell, not a subshell, so that the fake is this shell's
# child and one left running shows as such.
mkdir "$work/bin"
while IFS='|' read -r body message; do
  printf '#!/bin/sh\necho $$ > "%s/fake.pid"\n%s\n' "$work" "$body" > "$work/bin/Xvfb"
  chmod +x "$work/bin/Xvfb"
  rm -f "$work/fake.pid"
  PATH=$work/bin:$PATH ORV_XVFB_WAIT=2 orv_xvfb_start > "$work/out" 2>&1
  rc=$?
  out=$(<"$work/out")
  if [ $rc -eq 0 ] || [[ $out != *"error: no virtual display for the Windows tests: Xvfb $message"* ]]; then
    fail "an Xvfb that runs '$body': exit code $rc, output '$out' (expected a failure: Xvfb $message)"
  fi
  p=$(cat "$work/fake.pid" 2>/dev/null)
  if [ -z "$p" ]; then
    fail "an Xvfb that runs '$body' did not start"
  else
    id=$(orv_proc_id "$p")
    if [ "${id%% *}" = "$$" ]; then
      fail "an Xvfb that runs '$body' was left running"
      orv_end_child "$p" "$id"
    fi
  fi
done <<'EOF'
exec sleep 60|did not come up within 2 s
exit 1|exited without a display
EOF

# Servers hidden in mount namespaces of their own.
if ! command -v Xvfb >/dev/null; then
  orv_log "display check: hidden X servers skipped: Xvfb is not installed"
  exit $failed
fi
if [ "$(id -u)" -eq 0 ]; then ns=(unshare -m --propagation private); else ns=(unshare -r -m --propagation private); fi
if ! "${ns[@]}" true 2>/dev/null; then
  orv_log "display check: hidden X servers skipped: no mount namespace can be made here (${ns[*]})"
  exit $failed
fi

# hide [:N]: an Xvfb on :N, or on the number it picks, with a /tmp of its
# own; sets number to its display, or to nothing when it did not come up.
hide()
{
  local file=$work/hidden-${#hidden[@]} waited=0
  : > "$file"
  "${ns[@]}" sh -c 'mount -t tmpfs -o mode=1777 orv-hidden /tmp && exec Xvfb "$@" -displayfd 3 -screen 0 320x240x24 -nolisten tcp' \
    sh "$@" 3> "$file" > /dev/null 2>&1 &
  hidden+=($!)
  hidden_ids+=("$(orv_proc_id $!)")
  number=
  while [ $waited -lt 100 ] && orv_is_child "${hidden[-1]}" "${hidden_ids[-1]}"; do
    if read -r number < "$file" && [[ $number =~ ^[0-9]+$ ]]; then return 0; fi
    number=
    sleep 0.1
    waited=$((waited + 1))
  done
}

hide
lowest=$number
for n in $(seq 90 99); do
  hide ":$n"
  [ -n "$number" ] && break
done
above=$number
if [ -z "$lowest" ] || [ -z "$above" ]; then
  fail "the hidden X servers did not come up (lowest free: '${lowest}', from :90: '${above}')"
  exit 1
fi
for n in "$lowest" "$above"; do
  if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || ! grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix; then
    fail "the hidden server on :$n is visible here or holds no abstract socket"
    exit 1
  fi
done

if ! orv_xvfb_start; then
  fail "no display came up beside hidden servers on :$lowest and :$above"
  exit 1
fi
d=${DISPLAY#:}
if [ "$d" = "$lowest" ] || [ "$d" = "$above" ]; then fail "DISPLAY $DISPLAY is a hidden server's"; fi
orv_is_child "$ORV_XVFB_PID" "$ORV_XVFB_ID" || fail "the Xvfb on $DISPLAY is not running"
[ -S "/tmp/.X11-unix/X$d" ] || fail "the Xvfb on $DISPLAY has no socket /tmp/.X11-unix/X$d"
# The hidden servers' screens are 320x240, ours is 1024x768.
client="SKIPPED the client check: xdpyinfo (x11-utils) is not installed, only the socket was checked"
if command -v xdpyinfo >/dev/null; then
  info=$(xdpyinfo -display "$DISPLAY" 2>&1)
  if [[ $info =~ dimensions:\ +1024x768\ pixels ]]; then
    client="xdpyinfo reached it (1024x768)"
  else
    seen=$( (grep -m 1 'dimensions:' <<< "$info" || head -n 1 <<< "$info") | tr -s ' ' | sed 's/^ //')
    fail "a client on $DISPLAY did not reach our server: $seen"
  fi
fi
[ $failed -eq 0 ] && orv_log "display check: Xvfb came up on $DISPLAY beside hidden servers on :$lowest and :$above; $client"
exit $failed
