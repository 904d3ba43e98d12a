#!/usr/bin/env bash
# The health strip on the real program in GPS mode, with the device simulator
# as the receiver:
# - on a clock ten times as fast, the receiver falls silent for 90 s: the GPS
#   item turns amber after 15 s and red after 60 s, and green when the
#   sentences come again, each change told once, with the time, in the
#   message area (standard output) and in GPS.ERR; the strip shows the colours
#   along the bottom of the frame;
#   each change is also kept as an H record of the run's FIX_ file, which
#   the next start does not rewrite;
# - on a plain clock, a receiver whose time runs 40 s ahead of the
#   computer's gives the clock line once.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
start_x
make_device 1   # bearing device, silent
make_device 2   # GPS receiver
export BRONVELT_NO_DIALOGS=1
export QT_QPA_PLATFORM=xcb
FIND="python3 $SOURCE_DIR/tests/e2e/find_colour.py"
GREEN="30 125 50" AMBER="242 169 0" RED="198 40 40"
SCREEN_HEIGHT=800

write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "F, 10.0" F

# The strip's item of that colour lies along the bottom of the screen.
strip_shows() {
  import -window root "$1" 2>/dev/null || return 1
  local box
  box=$($FIND "$1" $2 bbox) || return 1
  read -r x0 y0 x1 y1 <<<"$box"
  [ "$y0" -gt $((SCREEN_HEIGHT - 40)) ] && [ $((x1 - x0)) -gt 60 ]
}

# Starts the simulator on a fake clock; SIM is its process id.
start_sim() {
  local spec=$1
  shift
  rm -f sim.pid
  faketime -f "$spec" bash -c 'echo $$ >sim.pid; exec "$0" "$@"' "$BUILD_DIR/devsim" "$@" 2>>devsim.err &
  E2E_PIDS+=($!)
  wait_for 10 test -s sim.pid || fail "the simulator did not start"
  SIM=$(cat sim.pid)
  E2E_PIDS+=("$SIM")
}

# ---- The receiver silent for 90 s, from 40 s after its start: red for
# about 30 s of the program's clock (3 s of ours) to be seen in.
start_sim '@2026-03-15 09:04:50 x10' --gps dev2 --rmc --gps-silence 40,90
start_program '@2026-03-15 09:04:50 x10' out.txt
wait_for 20 test -s GPS.ERR || fail "no GPS.ERR: $(cat out.txt)"
wait_for 10 strip_shows green.png "$GREEN" || fail "no green item in the strip"

told() { grep -c -- "$1" GPS.ERR || true; }
back() { [ "$(told ' GPS POSITION BACK$')" -ge 1 ]; }
red_told() { [ "$(told ' GPS POSITION [0-9]* S OLD$')" -ge 2 ]; }
wait_for 30 red_told || fail "the GPS item did not turn red: $(cat GPS.ERR)"
wait_for 2 strip_shows red.png "$RED" || fail "no red item in the strip while the receiver is silent"
wait_for 30 back || fail "the GPS item did not come back: $(cat GPS.ERR)"
sleep 3  # 30 s of the program's clock: nothing more is told
kill "$SIM"
sim_gone() { ! kill -0 "$SIM" 2>/dev/null; }
wait_for 10 sim_gone || fail "the simulator did not stop"
stop_program

# One line for each change, in order, with the time; the ages at the
# thresholds (the age counts in whole seconds, a step a second).
mapfile -t lines < <(grep -E '^ [0-9]{2}:[0-9]{2}:[0-9]{2} GPS POSITION' GPS.ERR)
[ "${#lines[@]}" -eq 3 ] || fail "expected 3 GPS lines, got: $(printf '%s\n' "${lines[@]}")"
[[ "${lines[0]}" =~ ^\ 09:0[5-7]:[0-9]{2}\ GPS\ POSITION\ (1[6-9])\ S\ OLD$ ]] || fail "amber line: ${lines[0]}"
[[ "${lines[1]}" =~ ^\ 09:0[5-7]:[0-9]{2}\ GPS\ POSITION\ (6[1-4])\ S\ OLD$ ]] || fail "red line: ${lines[1]}"
[ "${lines[2]:9}" = " GPS POSITION BACK" ] || fail "back line: ${lines[2]}"
# The same lines on standard output, where the message area's lines go.
for l in "${lines[@]}"; do grep -qxF -- "$l" out.txt || fail "not on standard output: $l"; done
# The silence lasted 90 s of the program's clock: amber after 15 s, back at 90.
t() { local s=${1:1:8}; echo $((10#${s:0:2} * 3600 + 10#${s:3:2} * 60 + 10#${s:6:2})); }
gap=$(($(t "${lines[2]}") - $(t "${lines[0]}")))
[ "$gap" -ge 65 ] && [ "$gap" -le 85 ] || fail "amber to back took $gap s"
grep -q 'BEARING' GPS.ERR && fail "the bearing device was told about: $(grep BEARING GPS.ERR)"
# The same three changes in the fix file, item 1 (the GPS), with their
# colours and the lines as told, at the times told.
fixfile=$(ls FIX_*)
mapfile -t kept < <(grep -E '^   1 H ' "$fixfile")
[ "${#kept[@]}" -eq 3 ] || fail "expected 3 H records in $fixfile, got: $(cat "$fixfile")"
for i in 0 1 2; do
  level=$(echo "AMBER RED GREEN" | cut -d' ' -f$((i + 1)))
  [ "${kept[$i]:40:5}" = "$(printf '%-5s' "$level")" ] || fail "colour of H record $i: ${kept[$i]}"
  [ "${kept[$i]:46}" = "${lines[$i]:10}" ] || fail "H record $i says '${kept[$i]:46}', the line '${lines[$i]:10}'"
  [ "${kept[$i]:7:2}${kept[$i]:9:2}${kept[$i]:11:2}" = "${lines[$i]:1:2}${lines[$i]:4:2}${lines[$i]:7:2}" ] ||
    fail "time of H record $i: ${kept[$i]} against ${lines[$i]}"
done
mv "$fixfile" first-run.fix
rm -f VELT* BAK_* LOG_* GPS.ERR

# ---- A receiver 40 s ahead of the computer's clock, on a plain clock, on
# a device of its own (the first receiver's last sentences may still wait on
# the old one).
make_device 3
write_config 1 3 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "F, 10.0" F
start_sim '@2026-03-15 09:04:50' --gps dev3 --rmc --time-offset 40
start_program '@2026-03-15 09:04:50' out2.txt
clock_told() { grep -q 'COMPUTER CLOCK DIFFERS' GPS.ERR; }
wait_for 30 clock_told || fail "no clock line: $(cat GPS.ERR)"
wait_for 10 strip_shows clock.png "$RED" || fail "no red item in the strip"
sleep 8  # eight more updates of the strip: the line is not repeated
stop_program
mapfile -t clock < <(grep 'COMPUTER CLOCK' GPS.ERR)
[ "${#clock[@]}" -eq 1 ] || fail "the clock line came ${#clock[@]} times: $(printf '%s\n' "${clock[@]}")"
[[ "${clock[0]}" =~ ^\ 09:0[45]:[0-9]{2}\ COMPUTER\ CLOCK\ DIFFERS\ FROM\ GPS\ TIME\ BY\ -(39\.[5-9]|40\.[0-9])\ S$ ]] ||
  fail "clock line: ${clock[0]}"
grep -qxF -- "${clock[0]}" out2.txt || fail "the clock line is not on standard output"
grep -q 'GPS POSITION' GPS.ERR && fail "the GPS item changed: $(grep 'GPS POSITION' GPS.ERR)"
grep -qE '^   3 H [0-9]{6} [0-9]{6}.{19} RED   COMPUTER CLOCK DIFFERS FROM GPS TIME BY -' FIX_* ||
  fail "no H record of the clock: $(cat FIX_*)"
[ "$(grep -c ' H ' first-run.fix)" -eq 3 ] || fail "the first run's health history changed"
echo "health_strip: 2 passed, 0 failed"
