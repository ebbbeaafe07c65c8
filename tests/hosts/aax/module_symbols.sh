#!/usr/bin/env bash
# module_symbols.sh linux|windows TOOL MODULE
# Checks what a host's loader sees of the AAX module: exactly the seven ACF
# entry points, undecorated (TOOL: nm on Linux, objdump on Windows), and on
# Windows no DLL imports beyond the system's.
set -u
platform=$1; tool=$2; module=$3
fail() { echo "aax module symbols: $*" >&2; exit 1; }
[ -f "$module" ] || fail "no module at $module"
expected="ACFCanUnloadNow ACFGetClassFactory ACFGetSDKVersion ACFRegisterComponent ACFRegisterPlugin ACFShutdown ACFStartup "

if [ "$platform" = linux ]; then
  exports=$("$tool" -D --defined-only "$module" | awk '$2 ~ /^[TWVi]$/ { print $3 }' | sort | tr '\n' ' ')
else
  dump=$("$tool" -p "$module") || fail "objdump failed"
  exports=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p' | sort | tr '\n' ' ')
  system='^(kernel32|user32|gdi32|msvcrt|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|wininet|msimg32|shlwapi|ws2_32|winmm|uxtheme|imm32|version)\.dll$'
  for dll in $(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p'); do
    lower=$(printf '%s' "$dll" | tr 'A-Z' 'a-z')
    [[ "$lower" =~ $system ]] || fail "imports $dll, which a user's machine need not have"
  done
fi
[ "$exports" = "$expected" ] || fail "exports are: $exports"
echo "aax module symbols: $exports"
