#!/usr/bin/env bash
# The operator makes the window smaller; the plot is redrawn at the new size
# and the very next right click, on the ship's dot, marks the ship's own
# position (an "S" record a few hundredths of a mile from it), not a point
# worked out for the old size.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
start_x
make_device 1
export BRONVELT_NO_DIALOGS=1
export QT_QPA_PLATFORM=xcb
FIND="python3 $SOURCE_DIR/tests/e2e/find_colour.py"
PURPLE="128 0 128" BLUE="0 0 255"

write_config 1 2 60 5 10 30 300 GGA "$GGA_LAYOUT" 0 "T, 10.0" F
start_program '@2026-03-15 09:04:50' out.txt
TRACK=VELT0904.315
wait_for 30 test -s $TRACK || fail "no track file: $(cat out.txt)"
sleep 1.5
frame=$(xdotool search --sync --onlyvisible --name '^Quolmira$' | head -1)
[ -n "$frame" ] || fail "no frame window"

import -window root before.png
read -r OX OY < <($FIND before.png $PURPLE) || fail "no control panel on the screen"
records() { grep -c . $TRACK; }
more_records_than() { [ "$(records)" -gt "$1" ]; }

for size in "900 560" "1200 760"; do
  xdotool windowsize --sync "$frame" $size
  sleep 0.5
  # A click between the zoom buttons and the boxes only redraws: the plot
  # comes at the new size.
  xdotool mousemove $((OX + 10)) $((OY + 50)) click 1
  sleep 0.7
  import -window root "resized-${size% *}.png"
  read -r bx0 by0 bx1 by1 < <($FIND "resized-${size% *}.png" $BLUE bbox) || fail "no ship at $size"
  n=$(records)
  xdotool mousemove $(((bx0 + bx1) / 2)) $((by1 - (bx1 - bx0) / 2)) click 3
  wait_for 10 more_records_than "$n" || fail "no S record for the right click at $size"
  record=$(tail -1 $TRACK)
  distance=$(cut -c65-69 <<<"$record")
  awk -v d="$distance" 'BEGIN { exit !(d + 0 < 0.15) }' ||
    fail "window $size: the mark on the ship is $distance miles from it: $record"
done

echo "resize and click: all checks passed"
