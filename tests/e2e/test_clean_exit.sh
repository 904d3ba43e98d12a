#!/usr/bin/env bash
# Every program of the build ends with status 0 after a normal run: each
# benchmark (a very short run of each), and the real program in test mode
# after SIGTERM, SIGINT and the operator closing its window; status 1, and
# no crash, when the X server goes away under it.
source "$(dirname "$0")/lib.sh"
cd "$WORK"

# Benchmarks: results out, then status 0 and no teardown trouble.
for bench in "$BUILD_DIR"/bench_*; do
  [ -x "$bench" ] || continue
  name=$(basename "$bench")
  status=0
  QT_QPA_PLATFORM=offscreen timeout 300 "$bench" --benchmark_min_time=0.001 >"$name.out" 2>"$name.err" || status=$?
  [ "$status" -eq 0 ] || fail "$name ended with status $status: $(tail -3 "$name.err")"
  grep -q '^BM_' "$name.out" || fail "$name printed no results"
  ! grep -q 'cannot be stopped from another thread' "$name.err" || fail "$name: $(grep -m1 thread "$name.err")"
done

start_x
XVFB=${E2E_PIDS[-1]}
make_device 1
export BRONVELT_NO_DIALOGS=1
export QT_QPA_PLATFORM=xcb
# Test mode: a simulated ship, no devices needed.
write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "T, 10.0" F

# Starts the program and waits until it draws and records; sets LAUNCHER
# (whose status is the program's) and PROGRAM. A second past a fix second:
# the loop's first pass then writes the start's course record at once.
run_program() {
  rm -f VELT*
  start_program '@2026-03-15 09:04:51' "$1"
  LAUNCHER=${E2E_PIDS[-2]}
  wait_for 30 test -s VELT0904.315 || fail "$1: no track file: $(cat "$1")"
  sleep 1
}
ended_with() { # what, then the expected status
  local status=0 gone
  gone() { ! kill -0 "$PROGRAM" 2>/dev/null; }
  wait_for 20 gone || fail "$1: the program did not end"
  wait "$LAUNCHER" || status=$?
  [ "$status" -eq "$2" ] || fail "$1: status $status: $(tail -3 "$1.out")"
}

for signal in TERM INT; do
  run_program "SIG$signal.out"
  kill -s "$signal" "$PROGRAM"
  ended_with "SIG$signal" 0
done

# Closing the frame as the operator does, through a window manager.
openbox >/dev/null 2>&1 &
E2E_PIDS+=($!)
sleep 1
run_program close.out
frame=$(xdotool search --sync --onlyvisible --name '^Quolmira$' | head -1)
[ -n "$frame" ] || fail "no frame window"
xdotool windowactivate --sync "$frame" key --clearmodifiers alt+F4
ended_with close 0

# The X server dies: the window library ends the process with exit(1), and
# the end must not tear the program down under its running main loop (once
# a segfault, from the grouping's destructor). Last, as it takes X with it.
run_program xdied.out
kill "$XVFB"
ended_with xdied 1
tail -c 1 VELT0904.315 | od -An -c | grep -q '\\n' || fail "xdied: the track file ends in a broken line"
echo "clean exits: all checks passed"
