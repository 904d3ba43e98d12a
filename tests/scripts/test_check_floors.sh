#!/usr/bin/env bash
# The layout check on small made-up trees: a clean one passes; an upward
# include and a circle of folders are each named and fail the check.
set -euo pipefail
CHECK=${SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}/scripts/check-floors
WORK=$(mktemp -d /tmp/bronvelt-floors-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tree() { # a fresh tree with a clean layout: ui over core over platform
  rm -rf "$WORK/t"
  mkdir -p "$WORK/t"/{app,ui,core,platform,tests/ui}
  printf '#include "core/state.h"\n#include "platform/window.h"\n' >"$WORK/t/ui/mouse.cpp"
  printf '#include "platform/window_geometry.h"\n' >"$WORK/t/core/state.h"
  printf '#include "platform/window_geometry.h"\n' >"$WORK/t/platform/window.h"
  printf '#include "app/mainprog.h"\n' >"$WORK/t/tests/ui/test_any.cpp"  # tests are free
}

tree
python3 "$CHECK" "$WORK/t" 2>"$WORK/err" || fail "clean tree refused: $(cat "$WORK/err")"

tree
printf '#include "ui/mouse.h"\n' >>"$WORK/t/core/state.h"
if python3 "$CHECK" "$WORK/t" 2>"$WORK/err"; then fail "upward include passed"; fi
grep -q '^core/state.h:2: core/ includes ui/, which is not below it$' "$WORK/err" || fail "message: $(cat "$WORK/err")"
grep -q 'folders include each other: .*core -> ui' "$WORK/err" || fail "circle not named: $(cat "$WORK/err")"

tree
printf '#include "core/state.h"\n' >"$WORK/t/platform/clock.h"
if python3 "$CHECK" "$WORK/t" 2>"$WORK/err"; then fail "platform including core passed"; fi
grep -q '^platform/clock.h:1: platform/ includes core/' "$WORK/err" || fail "message: $(cat "$WORK/err")"

# The whale services sit under the input floor: ui/ may call them, never
# the other way round.
tree
mkdir -p "$WORK/t/whales"
printf '#include "core/state.h"\n' >"$WORK/t/whales/adopt.cpp"
printf '#include "whales/adopt.h"\n' >>"$WORK/t/ui/mouse.cpp"
python3 "$CHECK" "$WORK/t" 2>"$WORK/err" || fail "ui/ calling whales/ refused: $(cat "$WORK/err")"
printf '#include "ui/mouse.h"\n' >>"$WORK/t/whales/adopt.cpp"
if python3 "$CHECK" "$WORK/t" 2>"$WORK/err"; then fail "whales/ including ui/ passed"; fi
grep -q '^whales/adopt.cpp:2: whales/ includes ui/, which is not below it$' "$WORK/err" || fail "message: $(cat "$WORK/err")"

if python3 "$CHECK" "$WORK/nothing" 2>"$WORK/err"; then fail "a missing tree passed"; fi
grep -q 'not a source tree' "$WORK/err" || fail "message: $(cat "$WORK/err")"
echo "check-floors: clean tree passes, upward includes and circles are named"
