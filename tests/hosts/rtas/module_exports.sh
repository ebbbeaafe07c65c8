#!/usr/bin/env bash
# module_exports.sh OBJDUMP MODULE
# What Pro Tools' loader sees of the RTAS module: exactly the library's entry
# points are exported, and it imports nothing but system DLLs.
set -u
tool=$1; module=$2
fail() { echo "module exports: $*" >&2; exit 1; }
[ -f "$module" ] || fail "no module at $module"
dump=$("$tool" -p "$module") || fail "objdump failed"
exports=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p' | sort | tr '\n' ' ')
[ "$exports" = "NewPlugIn WinPlugInClose WinPlugInOpen _PI_GetRoutineDescriptor " ] || fail "exports are: $exports"
system='^(kernel32|user32|gdi32|msvcrt|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|wininet|msimg32|shlwapi|ws2_32|winmm|uxtheme|imm32|version)\.dll$'
for dll in $(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p'); do
  lower=$(printf '%s' "$dll" | tr 'A-Z' 'a-z')
  [[ "$lower" =~ $system ]] || fail "imports $dll, which a user's machine need not have"
done
echo "module exports: $exports"
