# 32-bit x86 Linux (native32): the portable subsystems and their tests built
# with -m32 against Debian's multilib and :i386 libraries. Some kernels run
# no 32-bit programs, so CTest starts each test program the same way on every
# machine: through cmake/qemu-test.sh, which runs it under qemu-i386
# (user-mode emulation, called explicitly; no binfmt registration).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# 64-bit file offsets and sizes everywhere (stat, open, lseek of files past
# 2 GiB), the test framework built here included.
set(CMAKE_C_FLAGS_INIT "-m32 -D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-m32 -D_FILE_OFFSET_BITS=64")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/qemu-test.sh)
set(ORV_NATIVE32 ON)
