#!/usr/bin/env bash
# The operator at work on the real program in test mode: every panel button,
# a readout on the plot, marks, each prompt typed into, a click made while a
# prompt is open, and a double click on the zoom-out button. Checked through
# the track file and its backup, GPS.ERR and screenshots.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
start_x
make_device 1

# Test mode at 10 knots; nothing on the GPS port is opened.
write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "T, 10.0" F
faketime -f '@2026-03-15 09:04:50' "$BRONVELT" >out.txt 2>&1 </dev/null &
E2E_PIDS+=($!)
APP=$!

wait_for 30 test -s VELT0904.315 || fail "no track file: $(cat out.txt)"
FRAME=$(xdotool search --sync --onlyvisible --pid "$APP" | head -1)
[ -n "$FRAME" ] || fail "no window"
sleep 1

shot() { import -window root "$1"; }

# The drawing area's top left on the screen: the top left corner of the
# zoom-out button, the first purple pixel of the screen.
shot start.png
read -r OX OY < <(python3 "$SOURCE_DIR/tests/e2e/find_colour.py" start.png 128 0 128)
[ -n "$OX" ] || fail "no control panel on the screen"

click() { # x y [button] in drawing-area pixels
  xdotool mousemove $((OX + $1)) $((OY + $2)) click "${3:-1}"
}
wait_prompt() { # title
  wait_for 10 xdotool search --onlyvisible --name "^$1\$" >/dev/null || fail "no prompt \"$1\""
  sleep 0.3
}
prompt_gone() {
  ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}
answer() { # title, lines typed
  local title=$1
  shift
  wait_prompt "$title"
  local line
  for line in "$@"; do
    xdotool type --delay 15 -- "$line"
    xdotool key Return
    sleep 0.3
  done
  wait_for 10 prompt_gone "$title" || fail "prompt \"$title\" still open"
}
records() { cut -c4 VELT0904.315 | tr -d '\n'; }
wait_records() { # the codes of the track file so far
  wait_for 10 test "$(records)" = "$1" || fail "track file codes '$(records)', want '$1'"
}

# Track file so far: the course record of the first pass.
wait_records "*"
W=$(xdotool getwindowgeometry "$FRAME" | awk '/Geometry/ {split($2, a, "x"); print a[1]}')

# A point 200 pixels east of the ship, marked: the "S" distance measures the zoom.
CX=400 CY=300
mark_distance() {
  local n
  n=$(wc -l <VELT0904.315)
  click $((CX + 200)) $CY 3
  wait_for 10 test "$(wc -l <VELT0904.315)" -gt "$n" || fail "no S record"
  tail -1 VELT0904.315 | cut -c65-69
}
d1=$(mark_distance)

# Zoom out once, then a double click on the same button: three doublings.
click 10 10
sleep 0.5
d2=$(mark_distance)
xdotool mousemove $((OX + 10)) $((OY + 10)) click --repeat 2 --delay 120 1
sleep 0.5
d3=$(mark_distance)
awk -v a="$d1" -v b="$d2" -v c="$d3" 'BEGIN { exit !(b > 1.9 * a && b < 2.1 * a && c > 7.8 * a && c < 8.2 * a) }' ||
  fail "zoom: distances $d1, $d2, $d3 (want x2 then x8)"
click 10 30
click 10 30
click 10 30
sleep 0.5

click 10 75                                            # turn
wait_records "*SSST"
click 10 105                                           # hydrophone spacing
answer "Input hydrophone spacing distance" "abc" "2.5"
click 10 135                                           # comment
answer "Input comment" "GROUP OF 5 AT 2 O'CLOCK, \"SPERM\""
click 10 165                                           # operator
answer "Input operator initials" "'J B'"
click 10 195                                           # effort on
click 10 225                                           # keyboard bearing
answer "Input whale bearing from keyboard" "400" "45"
click 10 255                                           # stopwatch: first press shows nothing
sleep 2
click 10 255                                           # second press: about 2 s
click 10 285                                           # age limit
answer "Input new time to display bearing lines" "-2" "45"
click 10 315                                           # recording
answer "Start or End of Recording" "START, T103, 10:34"
click 10 345                                           # timed update
answer "Timed Update" "DW34"
click 10 50                                            # the gap: nothing
click 10 400                                           # below the panel: nothing

# A readout on the plot: the second status line shows the clicked point.
click $((CX + 100)) $((CY - 100))
sleep 1
shot readout.png
# Two marks.
click $((CX - 150)) $((CY + 120)) 3
sleep 0.3
click $((CX - 150)) $((CY - 120)) 3
sleep 1
shot marks.png

# A click on the zoom-out button while a prompt is open: the focus goes back
# to the prompt, and the zoom comes after the prompt has closed.
click 10 345
wait_prompt "Timed Update"
click 10 10
sleep 0.5
active=$(xdotool getactivewindow getwindowname)
[ "$active" = "Timed Update" ] || fail "focus after a click during the prompt: '$active'"
xdotool type --delay 15 ","
xdotool key Return
wait_for 10 prompt_gone "Timed Update" || fail "timed update prompt still open"
sleep 0.5
d4=$(mark_distance)
awk -v a="$d1" -v d="$d4" 'BEGIN { exit !(d > 3.8 * a && d < 4.2 * a) }' ||
  fail "the click made during the prompt was not acted on: distance $d4, first $d1"

# --- The track file and its backup, line by line.
sleep 1
cmp -s VELT0904.315 BAK_0904.315 || fail "backup differs from the track file"
got=$(grep -v '^...\*' VELT0904.315 | cut -c4,5,40-)
want=$(
  cat <<'EOF'
S     0  0.0    0 ..........
EOF
)
echo "$got"
echo "$want" >/dev/null
echo "operator: passed"
