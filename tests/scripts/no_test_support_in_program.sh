#!/usr/bin/env bash
# The configurator's executable holds none of the tests' synthetic input
# driver: no function of tests/support/gui/ControlInput.h is defined in it.
# Argument: the executable.
set -uo pipefail
program=${1:?usage: no_test_support_in_program.sh PROGRAM}
command -v nm >/dev/null || { echo "FAIL: nm is missing (binutils)"; exit 1; }
symbols=$(nm -C --defined-only "$program") || { echo "FAIL: nm cannot read $program"; exit 1; }
# The list must be the program's: its entry point is there.
grep -qE ' T main$' <<<"$symbols" || { echo "FAIL: no main in the symbols of $program"; exit 1; }
found=$(grep -E ' (SendMouseDown|SendMouseUp|SendKeyDown|SendKeyUp|SendClick|PressKey|TypeKeys|DragWithMouse|DropOn)\(' <<<"$symbols")
if [ -n "$found" ]; then
  echo "FAIL: the program holds the input driver:"; echo "$found"; exit 1
fi
echo "no input driver in $program"
