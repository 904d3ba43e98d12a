#!/usr/bin/env bash
# The operator at work on the real program in test mode: every panel button,
# a readout on the plot, marks, each prompt typed into, a click made while a
# prompt is open, and a double click on the zoom-out button. Checked through
# the track file and its backup, GPS.ERR and screenshots.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
start_x
make_device 1
export BRONVELT_NO_DIALOGS=1
export QT_QPA_PLATFORM=xcb # on the X server: real windows, focus and clicks
FIND="python3 $SOURCE_DIR/tests/e2e/find_colour.py"
PURPLE="128 0 128" RED="255 0 0" BLUE="0 0 255"

# Test mode at 10 knots: a simulated ship from 0, 0 due north. A second past
# a fix second: the loop's first pass writes the start's course record at once.
write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "T, 10.0" F
faketime -f '@2026-03-15 09:04:51' "$BRONVELT" >out.txt 2>&1 </dev/null &
E2E_PIDS+=($!)
TRACK=VELT0904.315
wait_for 30 test -s $TRACK || fail "no track file: $(cat out.txt)"
APP=$(pgrep -n -x bronvelt -P "${E2E_PIDS[-1]}" || echo "${E2E_PIDS[-1]}")
E2E_PIDS+=("$APP")
sleep 1.5

shot() { import -window root "$1"; }

# The drawing area's top left on the screen is the top left corner of the
# zoom-out button: the first purple pixel from the top.
shot start.png
read -r OX OY < <($FIND start.png $PURPLE) || true
[ -n "${OX:-}" ] || fail "no control panel on the screen"
# The ship dot: the plot is centred on it.
read -r bx0 by0 bx1 by1 < <($FIND start.png $BLUE bbox) || fail "no ship on the screen"
SX=$(((bx0 + bx1) / 2 - OX)) SY=$((by1 - (bx1 - bx0) / 2 - OY))
# Nothing after "DIST=" in the second status line before the first readout.
[ "$($FIND start.png $PURPLE $((OX + 340)) $((OY + 20)) $((OX + 700)) $((OY + 36)))" = 0 ] ||
  fail "cursor texts shown before any click"

click() { # x y [button], in drawing-area pixels
  xdotool mousemove $((OX + $1)) $((OY + $2)) click "${3:-1}"
  sleep 0.3
}
prompt_open() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
prompt_closed() { ! prompt_open "$1"; }
answer() { # title, then the lines the operator types
  local title=$1 line
  shift
  wait_for 10 prompt_open "$title" || fail "no prompt \"$title\""
  sleep 0.3
  for line in "$@"; do
    xdotool type --delay 15 -- "$line"
    xdotool key Return
    sleep 0.4
  done
  wait_for 10 prompt_closed "$title" || fail "prompt \"$title\" still open"
}
# The panel records so far (the course records "*" left out).
panel_records() { grep -v '^...\*' $TRACK || true; }
count_records() { panel_records | wc -l; }
more_records_than() { [ "$(count_records)" -gt "$1" ]; }

# Marks a point 250 pixels east of the ship; the distance of its "S" record
# measures the zoom.
mark_distance() {
  local n
  n=$(count_records)
  click $((SX + 250)) "$SY" 3
  wait_for 10 more_records_than "$n" || fail "no S record for a right click"
  panel_records | tail -1 | cut -c65-69
}

d1=$(mark_distance)
click 10 10 # zoom out
d2=$(mark_distance)
# A double click on the zoom-out button zooms twice.
xdotool mousemove $((OX + 10)) $((OY + 10)) click --repeat 2 --delay 150 1
sleep 0.5
d3=$(mark_distance)
awk -v a="$d1" -v b="$d2" -v c="$d3" 'BEGIN { exit !(a > 0 && b > 1.95 * a && b < 2.05 * a && c > 7.9 * a && c < 8.1 * a) }' ||
  fail "zoom: distances $d1, $d2, $d3 (want twice, then eight times the first)"
click 10 30 # zoom in, three times: back to the start
click 10 21
click 10 40

click 10 75 # turn
click 10 105
answer "Input hydrophone spacing distance" "abc" "2.5"
click 10 135
answer "Input comment" "GROUP OF 5 AT 2 O'CLOCK, \"SPERM\""
click 10 165
answer "Input operator initials" "'J B'"
click 10 195 # effort on
click 10 225
answer "Input whale bearing from keyboard" "400" "-1.5" "45"
click 10 255 # stopwatch: the first press shows nothing
sleep 2
click 10 255 # the second: about two seconds
click 10 285
answer "Input new time to display bearing lines" "-2" "45"
click 10 315
# Every prompt goes where the operator expects it: column 60, row 36 in
# cells of the frame's font (8 by 15 pixels).
wait_for 10 prompt_open "Start or End of Recording" || fail "no recording prompt"
place=$(xdotool search --onlyvisible --name "^Start or End of Recording\$" getwindowgeometry | awk '/Position/ {print $2}')
[ "$place" = "480,540" ] || fail "prompt placed at $place, want 480,540"
answer "Start or End of Recording" "START, T103, 10:34"
click 10 345
answer "Timed Update" "DW34"
click 10 50  # the gap between the zoom buttons and the boxes
click 10 400 # below the panel
click 19 10  # x = 19: still the zoom-out button
click 20 10  # x = 20: the plot
click 10 30  # back to the start

# A readout on the plot, then two marks south of the ship.
click $((SX + 200)) $((SY - 150))
sleep 0.5
shot readout.png
M1X=$((SX - 120)) M2X=$((SX + 120)) MY=$((SY + 100))
click $M1X $MY 3
click $M2X $MY 3
sleep 0.5
shot marks.png

# A click on the zoom-out button while a prompt is open: the input focus goes
# back to the prompt, and the zoom comes once the prompt has closed.
click 10 345
wait_for 10 prompt_open "Timed Update" || fail "no timed update prompt"
sleep 0.3
click 10 10
focus=$(xdotool getwindowfocus getwindowname 2>/dev/null || true)
[ "$focus" = "Timed Update" ] || fail "focus after a click during the prompt: '$focus'"
xdotool type --delay 15 ","
xdotool key Return
wait_for 10 prompt_closed "Timed Update" || fail "timed update prompt still open"
sleep 0.5
d4=$(mark_distance)
awk -v a="$d1" -v d="$d4" 'BEGIN { exit !(d > 1.95 * a && d < 2.05 * a) }' ||
  fail "the click made during the prompt was not acted on once: distance $d4, first $d1"
sleep 1

# --- Screenshots: the readout in the second status line, red marks where the
# operator right-clicked (and nothing red there before).
[ "$($FIND readout.png $PURPLE $((OX + 340)) $((OY + 20)) $((OX + 700)) $((OY + 36)))" -gt 50 ] ||
  fail "no cursor texts in the status line after a readout"
for x in $M1X $M2X; do
  [ "$($FIND readout.png $RED $((OX + x - 1)) $((OY + MY - 1)) $((OX + x + 1)) $((OY + MY + 1)))" = 0 ] ||
    fail "red at $x,$MY before the mark"
  [ "$($FIND marks.png $RED $((OX + x - 1)) $((OY + MY - 1)) $((OX + x + 1)) $((OY + MY + 1)))" -ge 5 ] ||
    fail "no red mark at $x,$MY"
done

# --- The track file and its backup, line by line (course records aside):
# code, effort mark, then the text from column 40.
cmp -s $TRACK BAK_0904.315 || fail "the backup differs from the track file"
[ ! -s LOG_0904.315 ] || ! grep -v '^...\*' LOG_0904.315 >/dev/null || fail "panel records in the log file"
S_TEXT=' +[0-9]+ +[0-9]+\.[0-9] +[0-9]+ +[0-9]+\.[0-9] +[0-9]+\. +[0-9]+\.[0-9]'
want=(
  "^S $S_TEXT\$"
  "^S $S_TEXT\$"
  "^S $S_TEXT\$"
  "^T \$"
  "^H   2\\.5\$"
  "^C GROUP OF 5 AT 2 O'CLOCK, \"SPERM\"\$"
  "^O J B\$"
  "^R\\.\$"
  "^D\\. 45\\.0\$"
  "^I\\.  [2-4]\\.[0-9]\$"
  "^r\\.STARTT103 10:34\$"
  "^U\\.DW34\$"
  "^S\\.$S_TEXT\$"
  "^S\\.$S_TEXT\$"
  "^S\\.$S_TEXT\$"
)
mapfile -t got < <(panel_records | cut -c4,5,40-)
for i in "${!want[@]}"; do
  [[ "${got[$i]:-}" =~ ${want[$i]} ]] || fail "record $((i + 1)): '${got[$i]:-}' does not match '${want[$i]}'"
done
[ "${#got[@]}" -eq "${#want[@]}" ] || fail "${#got[@]} panel records, want ${#want[@]}: $(printf '\n%s' "${got[@]}")"
# The marks south of the ship lie at bearings between 90 and 270.
for i in 12 13; do
  b=$(echo "${got[$i]}" | cut -c23-27)
  awk -v b="$b" 'BEGIN { exit !(b > 90 && b < 270) }' || fail "mark $i: bearing $b"
done

# --- GPS.ERR: the comment (one blank and 120 characters) and the two
# stopwatch lines.
comment=" GROUP OF 5 AT 2 O'CLOCK, \"SPERM\""
grep -qxF "$(printf '%-121s' "$comment")" GPS.ERR || fail "no comment line of 121 characters in GPS.ERR"
mapfile -t watch < <(grep -E '^ [0-9]+\.[0-9]{2} [0-9]+\.[0-9]{2} -?[0-9]+\.[0-9]{2}$' GPS.ERR)
[ "${#watch[@]}" -eq 2 ] || fail "stopwatch lines in GPS.ERR: ${#watch[@]}"
read -r t1 old1 i1 <<<"${watch[0]}"
read -r t2 old2 i2 <<<"${watch[1]}"
# 15 March, 09:0x: 15 x 86400 + 9 x 3600 + ...
awk -v t1="$t1" -v o1="$old1" -v i1="$i1" -v t2="$t2" -v o2="$old2" -v i2="$i2" 'BEGIN {
  exit !(t1 > 1328400 && t1 < 1329000 && o1 == 0 && i1 == t1 && o2 == t1 && (i2 - (t2 - t1))^2 < 1e-4 && i2 >= 2 && i2 < 5) }' ||
  fail "stopwatch lines: ${watch[*]}"

kill "$APP" 2>/dev/null || true
echo "operator: passed"
