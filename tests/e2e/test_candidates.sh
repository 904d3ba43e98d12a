#!/usr/bin/env bash
# Candidate whales on the live program, and the same grouping offline. The
# real program records a survey from the device simulator (two calling
# whales, a turn between them, on a clock ten times as fast): the grouping
# must propose candidates as the bearings arrive and record them in the fix
# file (P). bronvelt-locate --associate on the recorded files must find the
# same candidates: the same numbers, each with the same bearings (their
# recorded times) and its position within what the records' rounding moves
# it (TOLERANCE_NM, as for one fix live and offline). Both whales lie in a
# zone of 5000 m: a candidate rings the alarm as a candidate. Then the operator steps
# to a candidate (N) and confirms it (Y): a whale fix (F) and a confirmation
# (C naming that fix) are recorded, and the candidate is no longer proposed.
#
# As in the live-replay-offline test, every fit is told the whales are still
# and at the array's depth, so that the comparison sees the grouping and the
# placing of the bearings, not how far a wide region's centre moves.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
start_x
make_device 1   # bearing device
make_device 2   # GPS receiver
export BRONVELT_NO_DIALOGS=1
export QT_QPA_PLATFORM=xcb
TOLERANCE_NM=0.05

write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "F, 10.0" F
# A zone of 5000 m holds both whales: their candidates raise the alarm.
printf '[fix]\ndepth_min_m = 0\ndepth_max_m = 0\nswim_mps = 0\narray_depth_m = 0\n[zone]\nradius_m = 5000\n' >bronvelt.conf
# East by north at 10 knots, 60 degrees to starboard after 5 minutes; one
# whale north-east of the start, one south-east; they call every 30 and 40 s
# with a 1-degree error (fixed seed) and stop after 13 minutes; the ship
# reports on for a few minutes more, while the operator looks. The whales start calling once the ship has run twice the tow past
# the first recorded position: before that the array lies astern of every
# position either side knows, and the live run (which has the receiver's
# positions from before the first record) places it otherwise than the files.
faketime -f '@2026-03-15 09:04:50 x10' "$BUILD_DIR/devsim" --gps dev2 --bearing dev1 --start 57.5,-7.0 \
  --course 80 --speed 10 --turn 300,60 --turn-rate 1 --tow 300 --bearing-every 30 --bearing-noise 1 --seed 3 \
  --whale 57.5167,-6.9535,from=90,to=780 --whale 57.4900,-6.9300,every=40,from=90,to=780 --duration 1200 \
  2>devsim.err &
E2E_PIDS+=($!)
start_program '@2026-03-15 09:04:50 x10' out.txt

track_written() { compgen -G 'VELT090[45].315' >/dev/null; }
wait_for 20 track_written || fail "no track file: $(cat out.txt)"
TRACK=$(compgen -G 'VELT090[45].315' | head -1)
LOG=LOG_${TRACK#VELT} FIXES=FIX_${TRACK#VELT}
survey_done() { [ "$(grep '^...\*' "$LOG" | tail -1 | cut -c6-11)" \> 091810 ]; }
wait_for 150 survey_done || fail "the survey did not end: $(tail -2 "$LOG")"
sleep 2

grep -q '^.... P ' "$FIXES" || fail "no candidate recorded: $(tail -3 out.txt)"
grep -q '^ CANDIDATE [0-9]*: ' out.txt || fail "no candidate told on the main window: $(tail -3 out.txt)"
# A candidate inside the zone rings as a fix does, named as a candidate, and
# is recorded (Z, in the columns of a fix's alarm).
grep -Eq '^ [0-9:]{8} ZONE ALARM: CANDIDATE [0-9]+ (MAY BE )?INSIDE 5000 M ZONE: ' out.txt ||
  fail "no zone alarm named as a candidate: $(grep 'ZONE ALARM' out.txt)"
grep -q '^.... Z .* 5000 ' "$FIXES" || fail "no candidate's alarm recorded: $(cat "$FIXES")"

# The live candidates: each number's last P record, unless an M record
# absorbed it, as "number lat lon members...".
live=$(awk '{ code = substr($0, 6, 1); n = substr($0, 1, 4) + 0 }
            code == "P" { rec[n] = substr($0, 40, 9) + 0 " " substr($0, 49, 10) + 0 " " substr($0, 160) }
            code == "M" { gone[n] = 1 }
            END { for (n in rec) if (!(n in gone)) print n, rec[n] }' "$FIXES" | sort -n)
offline=$("$BUILD_DIR/bronvelt-locate" "$TRACK" --associate --depth 0-0 --swim 0 --array-depth 0 |
  awk -F, 'NR > 1 { print $1, $7, $8, $4 }' | sort -n)
echo "live candidates (number lat lon members):"
echo "$live"
echo "offline candidates:"
echo "$offline"
[ -n "$offline" ] || fail "bronvelt-locate --associate found no candidate"
[ "$(echo "$live" | cut -d' ' -f1)" = "$(echo "$offline" | cut -d' ' -f1)" ] ||
  fail "live and offline candidates are not the same numbers"
join <(echo "$live") <(echo "$offline") | awk -v t="$TOLERANCE_NM" '{
  # number, live lat lon, live members..., offline lat lon, offline members...:
  # both member lists are times of 6 digits, the positions carry a decimal point.
  n = $1; i = 2; la = $i; lo = $(i + 1); i += 2; live = ""
  while ($i !~ /\./) { live = live " " $i; i++ }
  ob = $i; oo = $(i + 1); i += 2; off = ""
  for (; i <= NF; i++) off = off " " $i
  nl = split(live, a, " "); no = split(off, b, " ")
  if (nl != no) { printf "candidate %d: %d bearings live, %d offline\n", n, nl, no; bad = 1; next }
  for (k = 1; k <= nl; k++) {
    sa = substr(a[k], 1, 2) * 3600 + substr(a[k], 3, 2) * 60 + substr(a[k], 5, 2)
    sb = substr(b[k], 1, 2) * 3600 + substr(b[k], 3, 2) * 60 + substr(b[k], 5, 2)
    # The live bearing is timed as it is drawn, its record a moment later.
    if (sa - sb > 1 || sb - sa > 1) { printf "candidate %d: bearing %d at %s live, %s offline\n", n, k, a[k], b[k]; bad = 1 }
  }
  d = sqrt(((ob - la) * 60) ^ 2 + ((oo - lo) * 60 * cos(la * atan2(0, -1) / 180)) ^ 2)
  printf "candidate %d: %d bearings, live and offline %.4f nm apart\n", n, nl, d
  if (d > t) bad = 1
} END { exit bad }' || fail "the live and offline candidates differ"

# The operator steps to a candidate and confirms it.
chosen_line() { grep '^ CANDIDATE [0-9]*: .*(Y CONFIRMS' out.txt | tail -1; }
xdotool mousemove 640 400 click 1
sleep 0.5
xdotool key plus   # a closer look, for the picture
xdotool key N
wait_for 10 chosen_line || fail "N chose no candidate: $(tail -3 out.txt)"
chosen=$(chosen_line | sed 's/^ CANDIDATE \([0-9]*\):.*/\1/')
sleep 1
import -window root chosen.png
if [ -n "${CANDIDATES_PNG:-}" ]; then cp chosen.png "$CANDIDATES_PNG"; fi
xdotool key Y
confirmed() { grep -q '^.... C ' "$FIXES"; }
wait_for 10 confirmed || fail "no confirmation recorded after Y: $(tail -3 out.txt)"
confirmation=$(grep '^.... C ' "$FIXES")
fix=$(grep '^.... F ' "$FIXES" | tail -1)
[ -n "$fix" ] || fail "a confirmation without a whale fix: $(cat "$FIXES")"
[ "$((${confirmation:0:4}))" -eq "$chosen" ] || fail "confirmed $confirmation, not the chosen candidate $chosen"
[ "$((${confirmation:39:5}))" -eq "$((${fix:0:4}))" ] || fail "the confirmation names no fix of the file: $confirmation / $fix"
[ "$(grep -n '' "$FIXES" | grep ' F ' | tail -1 | cut -d: -f1)" -lt "$(grep -n '' "$FIXES" | grep '^[0-9]*:.... C ' | cut -d: -f1)" ] ||
  fail "the fix is not recorded before its confirmation"
# The fix is the candidate's: where its last P record put it.
last_p=$(grep "^ *$chosen P " "$FIXES" | tail -1)
[ "${last_p:39:19}" = "${fix:39:19}" ] || fail "the fix is not at the candidate's place: $last_p / $fix"
# The report follows the records a moment later.
reported() { grep -q "^ WHALE FIX $((${fix:0:4})): " out.txt; }
wait_for 10 reported || fail "no report of the confirmed fix: $(tail -3 out.txt)"
stop_program
echo "candidates: all checks passed"
