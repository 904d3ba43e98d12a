#!/usr/bin/env bash
# A whale fix on the live program: GPS mode on a clock ten times as fast, the
# device simulator as the receiver and the bearing device, a ship that turns
# 60 degrees past a whale whose position the simulator is given. After the
# survey the operator left-clicks the whale's place on the plot and presses
# F: the fix file must hold one record, RESOLVED, with the whale inside its
# 95 % error ellipse; the track file must not change by it.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
start_x
make_device 1   # bearing device
make_device 2   # GPS receiver
export BRONVELT_NO_DIALOGS=1
export QT_QPA_PLATFORM=xcb

WHALE_LAT=57.5167 WHALE_LON=-6.9535   # about 1.7 nm east-north-east of the start
# Fix every 10 s, course records every 5 min, lines gone after 30 min, hydrophones 300 m astern.
write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "F, 10.0" F
# East by north (80) at 10 knots for 5 minutes, then 60 degrees to starboard; a bearing
# every 30 s with a 1-degree error (fixed seed); the ship stops reporting
# after 11 minutes, so the plot stands still for the click.
faketime -f '@2026-03-15 09:04:50 x10' "$BUILD_DIR/devsim" --gps dev2 --bearing dev1 --start 57.5,-7.0 \
  --course 80 --speed 10 --turn 300,60 --whale "$WHALE_LAT,$WHALE_LON" --tow 300 --bearing-every 30 \
  --bearing-noise 1 --seed 3 --duration 660 2>devsim.err &
E2E_PIDS+=($!)
start_program '@2026-03-15 09:04:50 x10' out.txt

track_written() { compgen -G 'VELT090[45].315' >/dev/null; }
wait_for 20 track_written || fail "no track file: $(cat out.txt)"
TRACK=$(compgen -G 'VELT090[45].315' | head -1)
LOG=LOG_${TRACK#VELT} FIXES=FIX_${TRACK#VELT}
[ -e "$FIXES" ] || fail "no fix file $FIXES beside $TRACK"
# The survey is over once the log has fixes past 09:16:10.
survey_done() { [ "$(grep '^...\*' "$LOG" | tail -1 | cut -c6-11)" \> 091610 ]; }
wait_for 120 survey_done || fail "the survey did not end: $(tail -2 "$LOG")"
bearings=$(grep -c '^...D' "$TRACK")
[ "$bearings" -ge 18 ] || fail "only $bearings bearings recorded"

# The whale's pixel on the plot, then the operator's click and F.
import -window root before.png
read -r wx wy < <(whale_pixel before.png) || fail "no range rings on the screen"
records=$(wc -l <"$TRACK")
fix_whale_at "$wx" "$wy"
# The fix records (F); health changes (H) may stand beside them.
fix_records() { grep '^.... F ' "$FIXES" || true; }
fixed() { [ -n "$(fix_records)" ]; }
wait_for 10 fixed || fail "no fix recorded after the click at $wx,$wy and F: $(tail -3 out.txt)"
sleep 1
import -window root fix.png
[ -n "${WHALE_FIX_PNG:-}" ] && cp fix.png "$WHALE_FIX_PNG"
# The run's files, for a fixture of the offline tools.
[ -n "${WHALE_FIX_KEEP:-}" ] && cp "$TRACK" "$LOG" "$FIXES" BRONVELT2.INP "$WHALE_FIX_KEEP/"

[ "$(fix_records | wc -l)" -eq 1 ] || fail "more than one fix record: $(cat "$FIXES")"
fix=$(fix_records)
[ "${fix:0:6}" = "   1 F" ] || fail "not fix 1: $fix"
[ "$(echo "${fix:100:10}" | tr -d ' ')" = RESOLVED ] || fail "not RESOLVED after the turn: $fix"
# The whale inside the fix's own 95 % ellipse.
awk -v lat="${fix:39:9}" -v lon="${fix:48:10}" -v a="${fix:80:7}" -v b="${fix:87:7}" -v o="${fix:94:5}" \
  -v wl="$WHALE_LAT" -v wo="$WHALE_LON" 'BEGIN {
    r = atan2(0, -1) / 180
    e = (wo - lon) * 60 * cos(lat * r); n = (wl - lat) * 60
    u = e * sin(o * r) + n * cos(o * r); v = e * cos(o * r) - n * sin(o * r)
    q = (u / a) ^ 2 + (v / b) ^ 2
    printf "whale at %.3f of the ellipse (%.3f nm east, %.3f nm north of the fix)\n", q, e, n
    exit !(q <= 1) }' || fail "the whale lies outside the 95 % ellipse: $fix"
grep -q '^ WHALE FIX 1: .*RESOLVED' out.txt || fail "no report line on standard output: $(tail -3 out.txt)"
[ "$(wc -l <"$TRACK")" -eq "$records" ] || fail "the fix wrote to the track file: $(tail -2 "$TRACK")"

# Magenta (the fix) on the screen near the whale.
n=$(python3 "$SOURCE_DIR/tests/e2e/find_colour.py" fix.png 255 0 255 $((wx - 40)) $((wy - 40)) $((wx + 40)) $((wy + 40)))
[ "$n" -gt 20 ] || fail "no fix drawn on the plot near the whale ($n magenta pixels)"
stop_program
echo "whale fix: all checks passed"
