# Shared steps of run.sh and test.sh: installing what is missing, building a
# target, the mingw libpng and the Wine environment. Sourced, not run.

ORV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ORV_BUILD=$ORV_ROOT/build
ORV_JOBS=$(nproc 2>/dev/null || echo 2)

orv_log() { printf '== %s\n' "$*"; }

orv_as_root()
{
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the given Debian packages that are not installed yet.
orv_apt_install()
{
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  orv_log "installing: ${missing[*]}"
  orv_as_root apt-get update -qq
  orv_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

ORV_NATIVE_PACKAGES=(cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev libpng-dev zlib1g-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2 libsndfile1-dev pkg-config)

# Only the tests need these: a real VST 3 host's scanner, the locale data for
# a decimal-comma locale, llvm-symbolizer for sanitizer reports with symbols.
ORV_TEST_PACKAGES=(ardour locales llvm)

# The decimal-comma locale the locale tests run under (de_DE.UTF-8).
orv_make_comma_locale()
{
  locale -a 2>/dev/null | grep -qix 'de_DE.utf8' && return 0
  orv_log "generating the de_DE.UTF-8 locale"
  orv_as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
}

orv_install_native() { orv_apt_install "${ORV_NATIVE_PACKAGES[@]}"; }

orv_add_i386()
{
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    orv_log "adding the i386 architecture"
    orv_as_root dpkg --add-architecture i386
    orv_as_root apt-get update -qq
  fi
}

# native32: g++ multilib, the :i386 libraries the portable subsystems link,
# and qemu-user, whose qemu-i386 runs the test programs (called by name; the
# package registers no binfmt handler).
ORV_NATIVE32_PACKAGES=(g++-multilib qemu-user zlib1g-dev:i386 libpng-dev:i386 libfreetype-dev:i386
  libfontconfig-dev:i386 libsndfile1-dev:i386)

orv_install_native32()
{
  orv_add_i386
  orv_apt_install "${ORV_NATIVE32_PACKAGES[@]}"
}

orv_install_windows()
{
  orv_add_i386
  orv_apt_install g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 wine32 xvfb xauth x11-utils \
    fonts-wine libz-mingw-w64-dev dpkg-dev xz-utils
}

# orv_configure NAME [cmake args...]: configures build/NAME once (Ninja).
orv_configure()
{
  local name=$1; shift
  if [ ! -f "$ORV_BUILD/$name/build.ninja" ]; then
    cmake -S "$ORV_ROOT" -B "$ORV_BUILD/$name" -G Ninja "$@"
  fi
}

# orv_build NAME [cmake --build args...]; orv_ctest NAME [JOBS [ctest args...]]
orv_build() { local name=$1; shift; cmake --build "$ORV_BUILD/$name" -j "$ORV_JOBS" "$@"; }

orv_ctest()
{
  local name=$1 jobs=${2:-$ORV_JOBS}
  shift; [ $# -gt 0 ] && shift
  orv_log "tests of $name"
  ctest --test-dir "$ORV_BUILD/$name" --output-on-failure -j "$jobs" "$@"
}

# ---- libpng for the mingw targets, built from Debian's source package.

# A private apt configuration that sees the machine's Debian sources as
# source repositories; the machine's own lists stay untouched.
orv_private_apt_opts()
{
  local dir=$ORV_BUILD/deps/apt
  mkdir -p "$dir/lists/partial" "$dir/parts" "$dir/cache/archives/partial"
  : > "$dir/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    grep -v -- '-security' /etc/apt/sources.list | sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' >> "$dir/sources.list"
  fi
  local f
  rm -f "$dir"/parts/*
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # Stanzas of the security suites are left out: their source pool is not always served.
    awk 'BEGIN { RS = ""; ORS = "\n\n" } !/Suites:[^\n]*-security/' "$f" |
      sed 's/^Types:.*/Types: deb-src/' > "$dir/parts/$(basename "$f")"
  done
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -v -- '-security' "$f" | sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' > "$dir/parts/$(basename "$f")"
  done
  ORV_APT_OPTS=(-o "Dir::Etc::SourceList=$dir/sources.list" -o "Dir::Etc::SourceParts=$dir/parts"
    -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root")
}

orv_fetch_libpng_source()
{
  local src=$ORV_BUILD/deps/src
  if ls -d "$src"/libpng1.6-*/ >/dev/null 2>&1; then return 0; fi
  orv_log "fetching Debian's libpng1.6 source package"
  orv_private_apt_opts
  mkdir -p "$src"
  apt-get "${ORV_APT_OPTS[@]}" update -qq
  (cd "$src" && apt-get "${ORV_APT_OPTS[@]}" source -qq libpng1.6)
}

# orv_build_libpng ARCH (x86_64 or i686): static libpng into build/deps/mingw-ARCH.
orv_build_libpng()
{
  local arch=$1 prefix=$ORV_BUILD/deps/mingw-$1
  [ -f "$prefix/lib/libpng16.a" ] && return 0
  orv_fetch_libpng_source
  local srcdir
  srcdir=$(ls -d "$ORV_BUILD"/deps/src/libpng1.6-*/ | head -n 1)
  orv_log "building libpng for $arch-w64-mingw32"
  cmake -S "$srcdir" -B "$ORV_BUILD/deps/libpng-$arch" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$ORV_ROOT/cmake/mingw-$arch.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
    -DZLIB_LIBRARY="/usr/$arch-w64-mingw32/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$arch-w64-mingw32/include" >/dev/null
  cmake --build "$ORV_BUILD/deps/libpng-$arch" --target install -j "$ORV_JOBS" >/dev/null
}

# ---- Wine: a prefix of our own, an X server, a persistent wineserver.

ORV_WINE_DIR=/usr/lib/wine

# orv_proc_id PID: "PARENT START" of the running process PID (its parent's
# pid and its start time), nothing once it has exited. A pid is free for
# another process once its own has been reaped, and then the start time
# differs.
orv_proc_id()
{
  local stat
  [ -n "$1" ] && read -r stat 2>/dev/null < "/proc/$1/stat" || return 0
  # The fields after the command name, which may hold spaces: state, parent,
  # ..., the start time 20th.
  set -- ${stat##*) }
  [ "$1" != Z ] && printf '%s %s\n' "$2" "${20}"
  return 0
}

# orv_is_child PID ID: whether PID is still the process that ID (from
# orv_proc_id when it was started) names, and a child of this shell.
orv_is_child()
{
  [ -n "$1" ] && [ -n "$2" ] && [ "${2%% *}" = "$BASHPID" ] && [ "$(orv_proc_id "$1")" = "$2" ]
}

# orv_end_child PID ID: ends and reaps PID while orv_is_child says it is
# ours. One that exited and was reaped is left alone: its pid may be
# another process's by now.
orv_end_child()
{
  orv_is_child "$1" "$2" || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# Starts the virtual display: Xvfb takes the first display number no server
# holds, also one held only through its abstract socket by a server whose
# lock file this machine cannot see (in another container or mount namespace
# on the same network), and writes the number to -displayfd once it listens.
# Sets DISPLAY, ORV_XVFB_PID and ORV_XVFB_ID; fails with a message when no
# display comes up within ORV_XVFB_WAIT seconds (30).
orv_xvfb_start()
{
  local limit=${ORV_XVFB_WAIT:-30} log=$ORV_BUILD/wine/xvfb.log number d='' waited=0
  mkdir -p "$ORV_BUILD/wine"
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$number" > "$log" 2>&1 &
  ORV_XVFB_PID=$!
  ORV_XVFB_ID=$(orv_proc_id "$ORV_XVFB_PID")
  # A loaded machine is slow to start it; one that exits has given up.
  while [ $waited -lt $((limit * 10)) ] && orv_is_child "$ORV_XVFB_PID" "$ORV_XVFB_ID"; do
    if read -r d < "$number" && [[ $d =~ ^[0-9]+$ ]]; then break; fi
    d=
    sleep 0.1
    waited=$((waited + 1))
  done
  rm -f "$number"
  if [ -z "$d" ]; then
    local why="did not come up within $limit s"
    orv_is_child "$ORV_XVFB_PID" "$ORV_XVFB_ID" || why="exited without a display"
    orv_log "error: no virtual display for the Windows tests: Xvfb $why (its output: $log)"
    orv_xvfb_stop
    return 1
  fi
  export DISPLAY=":$d"
}

orv_xvfb_stop()
{
  orv_end_child "${ORV_XVFB_PID:-}" "${ORV_XVFB_ID:-}"
  ORV_XVFB_PID=
  ORV_XVFB_ID=
}

orv_wine_start()
{
  export WINEPREFIX=$ORV_BUILD/wine/prefix
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINESERVER=$ORV_WINE_DIR/wineserver64
  mkdir -p "$ORV_BUILD/wine"
  "$WINESERVER" -k >/dev/null 2>&1 || true  # a server left over from an interrupted run
  # Wine makes no window without a display.
  orv_xvfb_start || return 1
  # Boot the prefix, let its server finish, then keep one running for the tests.
  "$ORV_WINE_DIR/wine64" wineboot -i >/dev/null 2>&1 || true
  timeout 60 "$WINESERVER" -w || true
  "$WINESERVER" -p
  # Start the prefix's services now, detached from any test's output.
  "$ORV_WINE_DIR/wine64" wineboot >/dev/null 2>&1 < /dev/null || true
}

orv_wine_stop()
{
  [ -n "${WINESERVER:-}" ] && "$WINESERVER" -k 2>/dev/null || true
  orv_xvfb_stop
}

# Whether this machine runs 32-bit programs at all (some kernels are built
# without 32-bit support, and then no 32-bit Wine can start).
orv_can_run_32bit()
{
  local out
  out=$("$ORV_WINE_DIR/wine" --version 2>&1) || return 1
  case "$out" in wine-*) return 0 ;; *) return 1 ;; esac
}
