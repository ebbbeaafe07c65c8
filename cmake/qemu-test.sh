#!/usr/bin/env bash
# Runs one 32-bit x86 Linux test program under qemu-i386: qemu-test.sh PROGRAM [args].
# Without qemu-i386 or the i386 C library it says so and exits 77, which
# CTest reports as a skipped test.
set -u
if ! command -v qemu-i386 >/dev/null 2>&1; then
  echo "SKIPPED: qemu-i386 is not installed (Debian package qemu-user)"
  exit 77
fi
if [ ! -e /lib/ld-linux.so.2 ]; then
  echo "SKIPPED: the i386 C library is not installed (libc6:i386)"
  exit 77
fi
exec qemu-i386 "$@"
