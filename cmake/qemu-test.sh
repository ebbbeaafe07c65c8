#!/usr/bin/env bash
# Runs one 32-bit x86 Linux test program under qemu-i386: qemu-test.sh PROGRAM [args].
# Without qemu-i386 or the i386 C library the program cannot start: it says so
# and fails, so that a native32 run that tested nothing does not pass.
set -u
if ! command -v qemu-i386 >/dev/null 2>&1; then
  echo "cannot start $1: qemu-i386 is not installed (Debian package qemu-user)" >&2
  exit 1
fi
if [ ! -e /lib/ld-linux.so.2 ]; then
  echo "cannot start $1: the i386 C library is not installed (libc6:i386)" >&2
  exit 1
fi
exec qemu-i386 "$@"
