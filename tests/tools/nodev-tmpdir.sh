#!/usr/bin/env bash
# nodev-tmpdir.sh COMMAND...: runs the command with TMPDIR on a fresh tmpfs
# mounted nodev, as systemd's /tmp and hardened machines have it, in a
# private mount namespace of its own. Exits 77 (skipped, saying why) where
# no such mount can be made; fails where the mount does not show nodev.
set -u
skip() { echo "SKIPPED: $*"; exit 77; }
command -v unshare >/dev/null || skip "unshare (util-linux) is not installed"
if [ "$(id -u)" -eq 0 ]; then ns=(unshare -m --propagation private); else ns=(unshare -r -m --propagation private); fi
"${ns[@]}" true 2>/dev/null || skip "no mount namespace can be made here (${ns[*]})"

dir=$(mktemp -d) || exit 1
trap 'rmdir "$dir"' EXIT
# Inside: 77 when the tmpfs cannot be mounted, 1 when it is not nodev.
"${ns[@]}" bash -c '
  dir=$1; shift
  mount -t tmpfs -o nodev,nosuid,mode=1777 orv-nodev "$dir" 2>&1 || { echo "SKIPPED: cannot mount a tmpfs here"; exit 77; }
  # The mount namespace is private: the last entry on the folder is the new mount.
  line=$(findmnt -n -o FSTYPE,SOURCE,VFS-OPTIONS --mountpoint "$dir" | tail -n 1)
  read -r type source options <<< "$line"
  if [ "$type $source" != "tmpfs orv-nodev" ] || [[ ,$options, != *,nodev,* ]]; then
    echo "the folder $dir is not the fresh nodev tmpfs: findmnt shows [$line]"
    exit 1
  fi
  echo "TMPDIR=$dir: a fresh tmpfs mounted $options"
  TMPDIR=$dir exec "$@"
' bash "$dir" "$@"
