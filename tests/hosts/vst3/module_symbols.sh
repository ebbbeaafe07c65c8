#!/usr/bin/env bash
# module_symbols.sh linux|windows TOOL MODULE
# Checks what a host's loader sees of the module: exactly the VST 3 entry
# points of its platform are exported (TOOL: nm on Linux, objdump on Windows)
# and, on Windows, the DLL imports nothing but system DLLs, so it loads on a
# machine without the toolchain's runtime.
set -u
platform=$1; tool=$2; module=$3
fail() { echo "module symbols: $*" >&2; exit 1; }
[ -f "$module" ] || fail "no module at $module"

if [ "$platform" = linux ]; then
  exports=$("$tool" -D --defined-only "$module" | awk '$2 ~ /^[TWVi]$/ { print $3 }' | sort | tr '\n' ' ')
  [ "$exports" = "GetPluginFactory ModuleEntry ModuleExit " ] || fail "exports are: $exports"
else
  dump=$("$tool" -p "$module") || fail "objdump failed"
  exports=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p' | sort | tr '\n' ' ')
  [ "$exports" = "ExitDll GetPluginFactory InitDll " ] || fail "exports are: $exports"
  system='^(kernel32|user32|gdi32|msvcrt|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|wininet|msimg32|shlwapi|ws2_32|winmm|uxtheme|imm32|version)\.dll$'
  for dll in $(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p'); do
    lower=$(printf '%s' "$dll" | tr 'A-Z' 'a-z')
    [[ "$lower" =~ $system ]] || fail "imports $dll, which a user's machine need not have"
  done
fi
echo "module symbols: $exports"
