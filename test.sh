#!/usr/bin/env bash
# Installs what is missing, builds every target and runs every test:
# native, native under AddressSanitizer + UndefinedBehaviorSanitizer (and the
# VST 3 state and preset-reader fuzzers), native under ThreadSanitizer, the
# portable subsystems as 32-bit x86 under qemu-i386 (native32), and the win64
# and win32 programs under Wine.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$ORV_ROOT"

orv_install_native
orv_apt_install "${ORV_TEST_PACKAGES[@]}"
orv_make_comma_locale
orv_configure native -DCMAKE_BUILD_TYPE=Release
orv_build native
orv_ctest native

orv_configure native-asan -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON
orv_build native-asan
orv_ctest native-asan

scripts/vst3-fuzz.sh 100000
scripts/extras-fuzz.sh 60000

# ThreadSanitizer: the programs whose tests run threads against each other
# (the editor against the audio thread, the VST 3 and AAX hosts' threads,
# the AAX editor against the host's and the render thread, the RTAS render
# thread against the host's side-chain, bypass and state calls).
orv_configure native-tsan -DCMAKE_BUILD_TYPE=Debug -DORV_TSAN=ON
orv_build native-tsan --target graphics_tsan_tests effect_tsan_tests vst3_host_tests aax_host_tests aax_adapter_tests \
  rtas_host_tests
orv_ctest native-tsan "$ORV_JOBS" \
  -R '^(graphics_tsan_tests|effect_tsan_tests|vst3_host_tests|aax_host_tests|aax_adapter_tests|rtas_host_tests)$'

orv_install_native32
orv_configure native32 -DCMAKE_TOOLCHAIN_FILE="$ORV_ROOT/cmake/linux-i686.cmake" -DCMAKE_BUILD_TYPE=Release
orv_build native32
orv_log "native32: framework, dsp, graphics, effect and tools tests, 32-bit x86 (-m32) under qemu-i386"
orv_ctest native32

orv_install_windows
orv_build_libpng x86_64
orv_build_libpng i686
orv_configure win64 -DCMAKE_TOOLCHAIN_FILE="$ORV_ROOT/cmake/mingw-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DORV_MINGW_DEPS="$ORV_BUILD/deps/mingw-x86_64"
orv_configure win32 -DCMAKE_TOOLCHAIN_FILE="$ORV_ROOT/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DORV_MINGW_DEPS="$ORV_BUILD/deps/mingw-i686"
orv_build win64
orv_build win32

# The virtual display of the Windows tests, also beside X servers in other
# containers on this network.
scripts/display-check.sh
trap orv_wine_stop EXIT
orv_wine_start
orv_ctest win64 2
if orv_can_run_32bit; then
  orv_ctest win32 2
else
  orv_log "win32 tests built but not run: this machine's kernel cannot execute 32-bit programs, so wine32 cannot start"
  # The x86 RTAS module's exports and imports are checked without running it.
  (cd "$ORV_BUILD/win32" && ctest -R '^rtas_module_exports$' --output-on-failure)
fi
orv_wine_stop
trap - EXIT
orv_log "all tests passed"
