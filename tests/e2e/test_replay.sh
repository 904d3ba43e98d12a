#!/usr/bin/env bash
# Replay mode of the real program: the operator names a track file and the
# time of the last record in the "USER" window; the replay logs its legs on
# the main window, draws the track and the bearing lines, and records
# nothing. A file that cannot be opened stops the program, naming it.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
start_x
# The USER window must be a real X window to be typed into, whatever the
# suite runs the unit tests with.
export QT_QPA_PLATFORM=xcb

USER_TITLE=$REPLAY_TITLE

# Types a line into the window with the given title and presses Enter.
type_answer() {
  local title=$1 text=$2 win
  wait_for 30 xdotool search --name "^$title\$" >/dev/null || fail "no window '$title'"
  win=$(xdotool search --name "^$title\$" | head -1)
  xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowactivate --sync "$win" 2>/dev/null || true
  sleep 0.3
  xdotool type --delay 15 "$text"
  xdotool key Return
}

# Checks a progress line against the positions of two records: the positions
# to the 3 decimals shown, course and distance against the haversine on the
# same sphere to 0.002.
check_leg() {
  local line=$1 lat1=$2 lon1=$3 lat2=$4 lon2=$5
  awk -v lat1="$lat1" -v lon1="$lon1" -v lat2="$lat2" -v lon2="$lon2" -v line="$line" 'BEGIN {
    n = split(line, f, " ")
    if (n != 6) { print "not six fields: " line; exit 1 }
    if (f[1] != sprintf("%.3f", lat1) || f[2] != sprintf("%.3f", lon1) ||
        f[3] != sprintf("%.3f", lat2) || f[4] != sprintf("%.3f", lon2)) {
      print "positions " f[1] " " f[2] " " f[3] " " f[4] ", want " lat1 " " lon1 " " lat2 " " lon2; exit 1 }
    r = atan2(0, -1) / 180
    p1 = lat1 * r; p2 = lat2 * r; dl = (lon2 - lon1) * r
    h = sin((p2 - p1) / 2) ^ 2 + cos(p1) * cos(p2) * sin(dl / 2) ^ 2
    d = 2 * atan2(sqrt(h), sqrt(1 - h)) / r * 60
    c = atan2(sin(dl) * cos(p2), cos(p1) * sin(p2) - sin(p1) * cos(p2) * cos(dl)) / r
    if (c < 0) c += 360
    if ((f[5] - c) ^ 2 > 0.002 ^ 2 || (f[6] - d) ^ 2 > 0.002 ^ 2) {
      print "course and distance " f[5] " " f[6] ", want " c " " d; exit 1 }
  }'
}

write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 1 "F, 10.0" T
cp "$SOURCE_DIR/tests/record/fixtures/replay/worked_example.velt" VELT0905.315

# 1. The file up to the turn record at 09:13: two legs and one bearing.
"$BRONVELT" >out.txt 2>&1 </dev/null &
pid=$!
E2E_PIDS+=($pid)
type_answer "$USER_TITLE" "VELT0905.315"
type_answer "$USER_TITLE" "0913"
wait_for 30 grep -q '32.696' out.txt || fail "no progress lines: $(cat out.txt)"
sleep 1
mapfile -t legs < <(grep -E '^( *-?[0-9]+\.[0-9]{3}){6}$' out.txt)
[ ${#legs[@]} -eq 2 ] || fail "expected 2 legs, got ${#legs[@]}: $(cat out.txt)"
# The "B" record gives the first position; the "*" at 09:05:37 the first leg;
# the "T" at 09:13:00 the second.
check_leg "${legs[0]}" 32.7000 -117.2500 32.7003 -117.2514 || fail "first leg: ${legs[0]}"
check_leg "${legs[1]}" 32.7003 -117.2514 32.6961 -117.2830 || fail "second leg: ${legs[1]}"
kill -0 $pid 2>/dev/null || fail "the program ended after the replay: $(cat out.txt)"
xdotool search --name "^$USER_TITLE\$" >/dev/null 2>&1 && fail "the USER window is still open"

# The replayed bearing is drawn: red lines on the plot.
sleep 2
import -window root shot.png
red=$("$CONVERT" shot.png -fill black +opaque 'rgb(255,0,0)' -fill white -opaque 'rgb(255,0,0)' \
  -format '%[fx:int(mean*w*h)]' info:)
[ "$red" -gt 50 ] || fail "no bearing lines on the plot ($red red pixels)"

# Nothing is recorded in replay mode.
files=$(ls VELT* BAK_* LOG_* 2>/dev/null | tr '\n' ' ' || true)
[ "$files" = "VELT0905.315 " ] || fail "files after the replay: $files"
cmp -s VELT0905.315 "$SOURCE_DIR/tests/record/fixtures/replay/worked_example.velt" || fail "the replayed file changed"
kill $pid
wait $pid 2>/dev/null || true

# 2. A file that cannot be opened: the program stops, naming it.
"$BRONVELT" >out.txt 2>&1 </dev/null &
pid=$!
E2E_PIDS+=($pid)
type_answer "$USER_TITLE" "VELT0000.000"
wait_for 30 grep -q 'UNABLE TO OPEN REPLAY FILE VELT0000.000' out.txt || fail "no message naming the file: $(cat out.txt)"
# The message waits for the operator; Enter ends the program.
sleep 1
xdotool key Return
status=0
timeout 20 tail --pid=$pid -f /dev/null || fail "the program did not end after the message"
wait $pid || status=$?
[ "$status" -ne 0 ] || fail "stopping on a missing file ended with status 0"

echo "replay: 2 passed, 0 failed"
