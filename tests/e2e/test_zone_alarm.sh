#!/usr/bin/env bash
# The exclusion-zone alarm on the live program: the whale-fix survey (GPS mode
# on a clock ten times as fast, the device simulator as receiver and bearing
# device, a 60-degree turn past a whale), with a zone of 5000 m set in
# bronvelt.conf so that the whale lies inside it. A fix at the whale must put
# up the red banner under the status lines, tell the operator and record the
# alarm in the fix file; key A takes the banner down and records that. A
# second fix at the same place is the same whale and rings no more; withdrawn
# and fixed anew (a new whale number) it raises the alarm again, and a click
# on the banner acknowledges it too. The bell is counted by the offscreen tests.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
start_x
make_device 1   # bearing device
make_device 2   # GPS receiver
export BRONVELT_NO_DIALOGS=1
export QT_QPA_PLATFORM=xcb
COLOUR="python3 $SOURCE_DIR/tests/e2e/find_colour.py"

WHALE_LAT=57.5167 WHALE_LON=-6.9535   # about 1.6 nm from the ship when the survey ends
write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "F, 10.0" F
# No candidate whales here (a candidate inside would raise the alarm before
# the operator's fix: test_candidates.sh sees that): the survey's 18 bearings
# never make the 1000 a candidate needs.
printf '[zone]\nradius_m = 5000\n[associate]\npropose_at = 1000\n' >bronvelt.conf
faketime -f '@2026-03-15 09:04:50 x10' "$BUILD_DIR/devsim" --gps dev2 --bearing dev1 --start 57.5,-7.0 \
  --course 80 --speed 10 --turn 300,60 --whale "$WHALE_LAT,$WHALE_LON" --tow 300 --bearing-every 30 \
  --bearing-noise 1 --seed 3 --duration 660 2>devsim.err &
E2E_PIDS+=($!)
start_program '@2026-03-15 09:04:50 x10' out.txt

track_written() { compgen -G 'VELT090[45].315' >/dev/null; }
wait_for 20 track_written || fail "no track file: $(cat out.txt)"
TRACK=$(compgen -G 'VELT090[45].315' | head -1)
LOG=LOG_${TRACK#VELT} FIXES=FIX_${TRACK#VELT}
survey_done() { [ "$(grep '^...\*' "$LOG" | tail -1 | cut -c6-11)" \> 091610 ]; }
wait_for 120 survey_done || fail "the survey did not end: $(tail -2 "$LOG")"

# The red banner: rows of the screen holding a long run of red.
banner() { $COLOUR "$1" 255 0 0 band 400; }
import -window root before.png
[ -z "$(banner before.png)" ] || fail "a banner before any fix: $(banner before.png)"

# The whale's pixel on the plot, then the operator's click and F.
read -r wx wy < <(whale_pixel before.png) || fail "no range rings on the screen"
read -r _ ry < <(python3 "$SOURCE_DIR/tests/e2e/plot_check.py" centre before.png)   # the ship's row
fix_whale_at "$wx" "$wy"
alarm_recorded() { grep -q '^   1 A ' "$FIXES"; }
wait_for 10 alarm_recorded || fail "no alarm record after the fix: $(cat "$FIXES") $(tail -3 out.txt)"
sleep 1
import -window root alarm.png
[ -n "${ZONE_ALARM_PNG:-}" ] && cp alarm.png "$ZONE_ALARM_PNG"

# The records: the fix, then its alarm with the zone and the range (health
# changes, H, may stand among them on a loaded machine).
mapfile -t records < <(grep -v '^.... H ' "$FIXES")
[ "${#records[@]}" -eq 2 ] || fail "not a fix and an alarm: $(cat "$FIXES")"
[ "${records[0]:0:6}" = "   1 F" ] || fail "the fix is not first: ${records[0]}"
alarm=${records[1]}
[ "$(echo "${alarm:65:6}" | tr -d ' ')" = 5000 ] || fail "the alarm does not give the 5000 m zone: $alarm"
[ "${alarm:72}" = FIX ] || fail "the fix itself lies inside, not its mirror: $alarm"
range_m=$(awk -v r="${alarm:58:7}" 'BEGIN { printf "%d", r * 1853 + 0.5 }')
[ "$range_m" -gt 1000 ] && [ "$range_m" -lt 5000 ] || fail "range $range_m m of the alarm: $alarm"
grep -Eq "^ [0-9]{2}:[0-9]{2}:[0-9]{2} ZONE ALARM: WHALE 1 INSIDE 5000 M ZONE: RANGE [0-9]+ M$" out.txt ||
  fail "no alarm line on standard output: $(tail -3 out.txt)"

# The banner across the top of the plot, under the status lines.
read -r by0 by1 bx0 bx1 < <(banner alarm.png) || fail "no red banner on the screen after the alarm"
[ $((by1 - by0)) -ge 15 ] || fail "the banner is $((by1 - by0 + 1)) rows high"
[ $((bx1 - bx0)) -ge 400 ] || fail "the banner's red runs $((bx1 - bx0)) pixels"
[ "$by0" -lt "${ry%.*}" ] || fail "the banner (rows $by0-$by1) is not above the ship ($ry)"
echo "banner: rows $by0-$by1, red from $bx0 to $bx1 in its middle row"

# Key A: acknowledged and recorded; the banner goes.
xdotool key A
acknowledged() { [ "$(grep -c '^   1 K ' "$FIXES")" -eq 1 ]; }
wait_for 10 acknowledged || fail "no acknowledgement after key A: $(cat "$FIXES")"
sleep 1
import -window root acknowledged.png
[ -z "$(banner acknowledged.png)" ] || fail "the banner is still up after key A"
grep -q "ZONE ALARM ACKNOWLEDGED (WHALE 1)" out.txt || fail "no acknowledgement line: $(tail -3 out.txt)"

# A second fix at the same place is the same whale fixed again: it keeps its
# number and rings no more.
fix_whale_at "$wx" "$wy"
fixed_again() { [ "$(grep -c '^   1 F ' "$FIXES")" -eq 2 ]; }
wait_for 10 fixed_again || fail "the second fix at the same place is not whale 1 again: $(cat "$FIXES")"
# The operator is told just after the record is written.
told_again() { grep -q '^ WHALE 1 FIXED AGAIN' out.txt; }
wait_for 10 told_again || fail "not told the whale was fixed again: $(tail -3 out.txt)"
sleep 1
[ "$(grep -c '^.... A ' "$FIXES")" -eq 1 ] || fail "whale 1 rang again: $(cat "$FIXES")"
# Withdrawn (W) and fixed anew, it is a new whale number: the alarm again. A
# click on its banner acknowledges it.
xdotool key W
withdrawn() { grep -q '^   1 W ' "$FIXES"; }
wait_for 10 withdrawn || fail "no withdrawal after key W: $(tail -3 out.txt)"
fix_whale_at "$wx" "$wy"
second_alarm() { grep -q '^   2 A ' "$FIXES"; }
wait_for 10 second_alarm || fail "no alarm for fix 2: $(cat "$FIXES")"
sleep 1
import -window root again.png
read -r by0 by1 bx0 bx1 < <(banner again.png) || fail "no banner for the second alarm"
xdotool mousemove $(((bx0 + bx1) / 2)) $(((by0 + by1) / 2)) click 1
clicked_away() { grep -q '^   2 K ' "$FIXES"; }
wait_for 10 clicked_away || fail "a click on the banner did not acknowledge: $(cat "$FIXES")"
sleep 1
import -window root clicked.png
[ -z "$(banner clicked.png)" ] || fail "the banner is still up after a click on it"
[ "$(grep -c '^.... K ' "$FIXES")" -eq 2 ] || fail "acknowledgements: $(cat "$FIXES")"
grep -q 'ZONE\|ALARM' "$TRACK" && fail "the alarm wrote to the track file"
stop_program
echo "zone alarm: all checks passed"
