#!/usr/bin/env bash
# The offline tools and the simulator load no Qt library: ldd lists every
# shared library each one needs, directly or through another. The main
# program, which does need Qt, is checked the same way first, so that a
# change in how ldd names the libraries cannot let the check pass unseen.
# usage: test_tools_no_qt.sh MAIN_PROGRAM TOOL...
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
qt_libraries() { ldd "$1" | grep -E 'libQt[0-9]' || true; }

[ $# -ge 2 ] || fail "usage: $0 MAIN_PROGRAM TOOL..."
main=$1; shift
ldd "$main" >/dev/null || fail "ldd cannot read $main"
[ -n "$(qt_libraries "$main")" ] || fail "no Qt library found in $main: the check no longer sees Qt"

for tool in "$@"; do
  ldd "$tool" >/dev/null || fail "ldd cannot read $tool"
  found=$(qt_libraries "$tool")
  [ -z "$found" ] || fail "$(basename "$tool") loads Qt:
$found"
  echo "ok: $(basename "$tool") loads no Qt library"
done
