#!/usr/bin/env bash
# A ship crossing the 180 degree meridian, as the device simulator sails it
# from just west of it (20 S 179.98 E) due east, on a clock ten times as fast,
# with bearings to a whale ahead: once the ship is east of the meridian the
# track behind it is still drawn behind it (west of the ship, on screen), no
# bearing line runs off to the window's edge, and the course stays east.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
start_x
make_device 1   # bearing device
make_device 2   # GPS receiver
export BRONVELT_NO_DIALOGS=1
export QT_QPA_PLATFORM=xcb
CHECK="python3 $SOURCE_DIR/tests/e2e/plot_check.py"
FIND="python3 $SOURCE_DIR/tests/e2e/find_colour.py"
RED="255 0 0" YELLOW="255 255 0" BLUE="0 0 255"

write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "F, 10.0" F
# 1.1 nm to the meridian at 10 knots: east of it after some 7 minutes.
faketime -f '@2026-03-15 09:04:50 x10' "$BUILD_DIR/devsim" --gps dev2 --bearing dev1 --start -20.0,179.98 \
  --course 80 --speed 10 --whale -19.99,-179.92 --bearing-every 20 2>devsim.err &
E2E_PIDS+=($!)
start_program '@2026-03-15 09:04:50 x10' out.txt
track_written() { compgen -G 'VELT090[45].315' >/dev/null; }
wait_for 20 track_written || fail "no track file: $(cat out.txt)"
TRACK=$(compgen -G 'VELT090[45].315' | head -1)
LOG=LOG_${TRACK#VELT}
east_of_it() { grep '^...\*' "$LOG" | tail -1 | cut -c30-39 | grep -q -- '-179\.9'; }
wait_for 90 east_of_it || fail "the ship did not cross the meridian: $(tail -3 "$LOG")"
sleep 3
import -window root plot.png

# The course of the last records: east-north-east (80), never turned round.
while read -r line; do
  heading=$(echo "$line" | awk '{print $(NF - 1)}')
  [ "$heading" = "0." ] && continue  # before the first course
  h=${heading%.}
  [ "$h" -ge 75 ] && [ "$h" -le 85 ] || fail "a course of $heading in: $line"
done < <(grep '^...\*' "$LOG" | tail -12)

# The track behind the ship, on screen: blue dots west of the ship along
# its row within 3 miles (the fixes before the crossing).
read -r cx cy ppnm < <($CHECK rings plot.png) || fail "no range rings on the plot"
cx=${cx%.*} cy=${cy%.*} ppnm=${ppnm%.*}
behind=$($FIND plot.png $BLUE $((cx - 3 * ppnm)) $((cy - ppnm)) $((cx - 4)) $((cy + ppnm)))
[ "$behind" -gt 10 ] || fail "no track west of the ship ($behind blue pixels)"
# No bearing line reaches the plot's right edge: lines are 10 miles long and
# the plot reaches 16 miles either side.
width=$(identify -format '%w' plot.png)
for colour in "$RED" "$YELLOW"; do
  edge=$($FIND plot.png $colour $((width - 40)) 80 $((width - 1)) $((cy + 10 * ppnm)))
  [ "$edge" -eq 0 ] || fail "$edge pixels of a bearing line at the window's right edge"
done
lines=$($FIND plot.png $RED $((cx - 10 * ppnm)) $((cy - 10 * ppnm)) $((cx + 10 * ppnm)) $((cy + 10 * ppnm)))
[ "$lines" -gt 50 ] || fail "no bearing lines near the ship ($lines red pixels)"
stop_program
echo "meridian: all checks passed"
