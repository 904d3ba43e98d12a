#!/usr/bin/env bash
# The frame under a real window manager (openbox) on a 1600 x 1000 screen:
# - at every start, in test mode and in GPS mode, the maximised frame lies
#   inside the screen and the health strip along its bottom is on screen;
# - closing the frame (Alt+F4) while recording asks "End the survey?
#   Recording stops." with No as the default: Enter keeps the survey going,
#   Yes ends it with status 0; SIGTERM still ends it at once, unasked.
# Screenshots stay in the work directory with KEEP_WORK=1.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
W=1600 H=1000
start_x ${W}x$H
openbox >/dev/null 2>&1 &
E2E_PIDS+=($!)
sleep 1
make_device 1   # bearing device, silent
make_device 2   # GPS receiver
export QT_QPA_PLATFORM=xcb
export BRONVELT_NO_DIALOGS=1
FIND="python3 $SOURCE_DIR/tests/e2e/find_colour.py"
GREEN="30 125 50"   # a good item of the strip: the bearing device's, in every mode

frame_window() { xdotool search --onlyvisible --name '^Quolmira$' | head -1; }

# The strip's green item lies in the last 40 rows of the screen, and the
# frame's window ends inside the screen.
strip_on_screen() { # screenshot
  import -window root "$1" 2>/dev/null || return 1
  local box x0 y0 x1 y1
  box=$($FIND "$1" $GREEN bbox) || return 1
  read -r x0 y0 x1 y1 <<<"$box"
  [ "$y0" -gt $((H - 40)) ] && [ "$y1" -lt "$H" ] && [ $((x1 - x0)) -gt 60 ]
}
# The window manager has taken the frame and maximised it: the frame's
# window has its decorations' extents and the maximised state, and its place
# and size are those of the look before (a look every 0.3 s).
settled() {
  local w now
  w=$(frame_window)
  [ -n "$w" ] || return 1
  xprop -id "$w" _NET_FRAME_EXTENTS | grep -q '=' || return 1
  xprop -id "$w" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT.*_NET_WM_STATE_MAXIMIZED_HORZ' || return 1
  now=$(xwininfo -id "$w" | awk '/Absolute upper-left|Width:|Height:/ {printf "%s ", $NF}')
  if [ "$now" != "${LAST_LOOK:-}" ]; then
    LAST_LOOK=$now
    sleep 0.3
    return 1
  fi
}
frame_inside() {
  local w y h
  w=$(frame_window)
  [ -n "$w" ] || return 1
  y=$(xwininfo -id "$w" | awk '/Absolute upper-left Y/ {print $NF}')
  h=$(xwininfo -id "$w" | awk '/Height:/ {print $NF}')
  [ $((y + h)) -le "$H" ] || { echo "frame's window from y=$y, $h high"; return 1; }
}

starts() { # mode, count
  local mode=$1 n=$2 i
  for ((i = 1; i <= n; i++)); do
    rm -f VELT* BAK_* LOG_* FIX_*
    start_program "$START" "$mode$i.out"
    # Started and past its first position (a live start has waited for it).
    wait_for 30 test -s VELT0904.315 || fail "$mode start $i: no track file: $(cat "$mode$i.out")"
    # The window manager has done its part, then the strip must be there.
    LAST_LOOK=
    wait_for 10 settled || fail "$mode start $i: the frame was not maximised: $(xprop -id "$(frame_window)" _NET_WM_STATE)"
    frame_inside || fail "$mode start $i: the frame runs past the screen"
    wait_for 10 strip_on_screen "$mode$i.png" || fail "$mode start $i: the health strip is not on screen"
    stop_program
  done
}

# A second past a fix second: in test mode the loop's first pass then writes
# the start's course record at once (at a fix second of 09:04 it would wait
# for 09:05's); a GPS start waits for its first fix all the same.
START='@2026-03-15 09:04:51'
write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "T, 10.0" F
starts test 3
faketime -f '@2026-03-15 09:04:40' "$BUILD_DIR/devsim" --gps dev2 --rmc 2>devsim.err &
E2E_PIDS+=($!)
write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "F, 10.0" F
starts gps 3

# ---- Closing while recording, with the message boxes a real screen shows.
unset BRONVELT_NO_DIALOGS
write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "T, 10.0" F
rm -f VELT* BAK_* LOG_* FIX_*
start_program "$START" close.out
LAUNCHER=${E2E_PIDS[-2]}
wait_for 30 test -s VELT0904.315 || fail "no track file: $(cat close.out)"
# Up as the operator sees it: maximised, still and drawn.
LAST_LOOK=
wait_for 10 settled || fail "the frame was not maximised"
wait_for 10 strip_on_screen close.png || fail "the health strip is not on screen"
frame=$(frame_window)
question_up() { [ "$(xdotool search --onlyvisible --name '^Quolmira$' | wc -l)" -ge 2 ]; }
xdotool windowactivate --sync "$frame" key --clearmodifiers alt+F4
wait_for 10 question_up || fail "Alt+F4 asked nothing"
import -window root question.png
sleep 1
kill -0 "$PROGRAM" 2>/dev/null || fail "the program ended without an answer"
# Enter: the default, No. The survey goes on recording.
records=$(wc -l <LOG_0904.315)
xdotool key --clearmodifiers Return
question_gone() { ! question_up; }
wait_for 10 question_gone || fail "the question stayed up after Enter"
more_records() { [ "$(wc -l <LOG_0904.315)" -gt "$records" ]; }
wait_for 30 more_records || fail "no record after the survey went on"
kill -0 "$PROGRAM" 2>/dev/null || fail "Enter (No) ended the survey"
# Yes ends it, with status 0.
xdotool windowactivate --sync "$frame" key --clearmodifiers alt+F4
wait_for 10 question_up || fail "the second Alt+F4 asked nothing"
xdotool key --clearmodifiers alt+y
gone() { ! kill -0 "$PROGRAM" 2>/dev/null; }
wait_for 10 gone || fail "Yes did not end the survey"
status=0
wait "$LAUNCHER" || status=$?
[ "$status" -eq 0 ] || fail "Yes ended with status $status"

# SIGTERM with the same boxes allowed: at once, unasked.
rm -f VELT* BAK_* LOG_* FIX_*
start_program "$START" term.out
wait_for 30 test -s VELT0904.315 || fail "no track file: $(cat term.out)"
LAST_LOOK=
wait_for 10 settled || fail "the frame was not maximised"
kill -TERM "$PROGRAM"
wait_for 5 gone || fail "SIGTERM asked first or did not end the program"
echo "window_manager: all checks passed"
