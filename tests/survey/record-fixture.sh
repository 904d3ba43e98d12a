#!/usr/bin/env bash
# Records the small survey the offline tools are tested on: the real program
# in GPS mode on a clock ten times as fast, the device simulator as its GPS
# receiver and bearing device (a whale at 57.545 N, 6.94 W calling every 30
# seconds, bearings with a 1 degree error, seed 7), a turn of 60 degrees to
# starboard after ten minutes, and an operator who enters a comment and
# initials, switches effort on and off, marks a turn, marks two points on the
# plot and types a bearing. Copies the track, log and backup files and
# BRONVELT2.INP into tests/survey/fixtures/.
#
#   BUILD_DIR=build bash tests/survey/record-fixture.sh
#
# The tests do not run this: they read the committed files, so the figures
# they check stay fixed.
source "$(dirname "$0")/../e2e/lib.sh"
OUT=$SOURCE_DIR/tests/survey/fixtures
cd "$WORK"
start_x
export BRONVELT_NO_DIALOGS=1
export QT_QPA_PLATFORM=xcb
make_device 1   # bearing device
make_device 2   # GPS receiver
FIND="python3 $SOURCE_DIR/tests/e2e/find_colour.py"
PURPLE="128 0 128" BLUE="0 0 255"

write_config 1 2 10 1 10 30 300 GGA "$GGA_LAYOUT" 0 "F, 10.0" F
faketime -f '+0 x10' "$BUILD_DIR/devsim" --gps dev2 --bearing dev1 \
  --start 57.5,-7.0 --course 45 --speed 10 --turn 600,60 --whale 57.545,-6.94 \
  --tow 300 --bearing-every 30 --bearing-noise 1 --seed 7 2>devsim.err &
E2E_PIDS+=($!)
start_program '@2026-03-15 09:04:50 x10' live.txt
wait_for 60 test -s VELT0904.315 || fail "no track file: $(cat live.txt)"
sleep 3

import -window root start.png
read -r OX OY < <($FIND start.png $PURPLE) || fail "no control panel"
read -r bx0 by0 bx1 by1 < <($FIND start.png $BLUE bbox) || fail "no ship"
SX=$(((bx0 + bx1) / 2 - OX)) SY=$((by1 - (bx1 - bx0) / 2 - OY))
click() { xdotool mousemove $((OX + $1)) $((OY + $2)) click "${3:-1}"; sleep 0.3; }
prompt_open() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
prompt_closed() { ! prompt_open "$1"; }
answer() {
  local title=$1 line
  shift
  wait_for 10 prompt_open "$title" || fail "no prompt \"$title\""
  sleep 0.3
  for line in "$@"; do xdotool type --delay 15 -- "$line"; xdotool key Return; sleep 0.4; done
  wait_for 10 prompt_closed "$title" || fail "prompt \"$title\" still open"
}

sleep 3
click 10 165; answer "Input operator initials" "JB"
click 10 195                                   # effort on
click 10 135; answer "Input comment" "WHALE BLOWS AHEAD"
sleep 10
click $((SX + 120)) $((SY - 80)) 3             # a mark
sleep 25
click 10 75                                    # turn
click 10 105; answer "Input hydrophone spacing distance" "3.0"
sleep 20
click 10 225; answer "Input whale bearing from keyboard" "60"
click $((SX - 90)) $((SY - 60)) 3              # a second mark
click 10 315; answer "Start or End of Recording" "START, T104, 09:40"
sleep 20
click 10 345; answer "Timed Update" "DW1"
click 10 195                                   # effort off

done_minutes() { [ "$(grep -c '^...\*' VELT0904.315)" -ge 22 ]; }
wait_for 200 done_minutes || fail "the run did not reach 22 course records"
stop_program
cp VELT0904.315 LOG_0904.315 BAK_0904.315 BRONVELT2.INP "$OUT/"
echo "fixture: $(wc -l <VELT0904.315) records, $(grep -c '^...D' VELT0904.315) bearings, $(wc -l <LOG_0904.315) fixes"
