#!/usr/bin/env bash
# A live run replayed: the real program in GPS mode with the device simulator
# as its GPS receiver and bearing device, on a clock ten times as fast, writes
# its track file; a second run replays that file. The replayed legs must be
# exactly the course records that pass the replay's rules (positions as the
# records hold them), with the course and speed the live run recorded, and
# the bearings must be drawn.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
start_x
# The USER window must be a real X window to be typed into, whatever the
# suite runs the unit tests with.
export QT_QPA_PLATFORM=xcb
make_device 1   # bearing device
make_device 2   # GPS receiver

# A course record every minute.
write_config 1 2 10 1 10 30 300 GGA "$GGA_LAYOUT" 0 "F, 10.0" F
faketime -f '+0 x10' "$BUILD_DIR/devsim" --gps dev2 --bearing dev1 \
  --start 57.5,-7.0 --course 45 --speed 10 --whale 57.55,-6.85 --bearing-every 40 \
  2>devsim.err &
devsim=$!
E2E_PIDS+=($devsim)
start_program '@2026-03-15 09:04:50 x10' live.txt

course_records() { cat VELT* 2>/dev/null | grep -c '^...\*' || true; }
enough_records() { [ "$(course_records)" -ge 14 ]; }
wait_for 150 enough_records ||
  fail "fewer than 14 course records after 150 s: $(course_records); program said: $(cat live.txt)"
stop_program
kill "$devsim" 2>/dev/null || true
track=$(ls VELT*)
grep -q '^...D' "$track" || fail "the live run recorded no bearing"

# What the replay must make of the file: the first position from the first
# record with one, then each "*" or "T" record more than three minutes
# (0.05 hours in single precision) after the last leg, somewhere new and off
# the equator and the prime meridian. Printed as a replay leg: from, to (3
# decimals), hours, and the live run's course and speed of that record.
awk '
  function hms(l) { return substr(l, 6, 2) * 3600 + substr(l, 8, 2) * 60 + substr(l, 10, 2) }
  NR == 1 { last = hms($0) }
  {
    lat = substr($0, 21, 8) + 0; lon = substr($0, 29, 10) + 0
    if (curlat == 0 && curlon == 0) { curlat = lat; curlon = lon }
    kind = substr($0, 4, 1)
    if (kind != "*" && kind != "T") next
    gap = (hms($0) - last) / 3600
    if (gap < -23) gap += 24
    if (legs > 0 && gap < 0.05000000074505806) next
    if ((lat == curlat && lon == curlon) || lat == 0 || lon == 0) next
    printf "%.3f %.3f %.3f %.3f %.6f %s %s\n", curlat, curlon, lat, lon, gap, substr($0, 55, 5) + 0, substr($0, 60, 5) + 0
    legs++; last = hms($0); curlat = lat; curlon = lon
  }' "$track" >expected.txt
[ "$(wc -l <expected.txt)" -ge 3 ] || fail "too few legs in the live file: $(cat "$track")"

# The replay of the whole file.
write_config 1 2 10 1 10 30 300 GGA "$GGA_LAYOUT" 0 "F, 10.0" T
"$BRONVELT" >replay.txt 2>&1 </dev/null &
pid=$!
E2E_PIDS+=($pid)
for answer in "$track" ""; do
  wait_for 30 xdotool search --name "^$REPLAY_TITLE\$" >/dev/null || fail "no USER window"
  win=$(xdotool search --name "^$REPLAY_TITLE\$" | head -1)
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  sleep 0.3
  xdotool type --delay 15 "$answer"
  xdotool key Return
done
legs=$(wc -l <expected.txt)
progress() { grep -E '^( *-?[0-9]+\.[0-9]{3}){6}$' replay.txt || true; }
replayed_all() { [ "$(progress | wc -l)" -ge "$legs" ]; }
wait_for 30 replayed_all || fail "replay legs: $(progress | wc -l), want $legs: $(cat replay.txt)"
sleep 1
progress >replayed.txt
[ "$(wc -l <replayed.txt)" -eq "$legs" ] || fail "replay legs: $(wc -l <replayed.txt), want $legs"

# Leg by leg: the positions exactly. On legs of more than 0.3 nautical miles
# (shorter ones are dominated by the 4 decimals the records keep) the course
# is within 1 degree of the one the live run recorded, the ship steaming a
# straight line, and the replayed speed (distance over the gap) within 0.5
# knots of the recorded one.
paste -d' ' replayed.txt expected.txt | awk '
  { n++
    if ($1 != $7 || $2 != $8 || $3 != $9 || $4 != $10) { print "leg " n ": positions " $1 " " $2 " " $3 " " $4 " want " $7 " " $8 " " $9 " " $10; bad = 1 }
    if ($6 <= 0.3) next
    long++
    dc = $5 - $12; if (dc > 180) dc -= 360; if (dc < -180) dc += 360
    if (dc > 1 || dc < -1) { print "leg " n ": course " $5 " live " $12; bad = 1 }
    speed = $6 / $11
    if ((speed - $13) ^ 2 > 0.25) { print "leg " n ": speed " speed " live " $13; bad = 1 }
  }
  END { if (long < 2) { print "fewer than 2 long legs"; bad = 1 }; exit bad }' >compare.txt || fail "replay differs from the live run: $(cat compare.txt)"

# The bearings are drawn: red lines on the replayed plot.
sleep 2
import -window root shot.png
red=$("$CONVERT" shot.png -fill black +opaque 'rgb(255,0,0)' -fill white -opaque 'rgb(255,0,0)' \
  -format '%[fx:int(mean*w*h)]' info:)
[ "$red" -gt 50 ] || fail "no bearing lines on the replayed plot ($red red pixels)"
kill -0 $pid 2>/dev/null || fail "the replay run ended: $(cat replay.txt)"

echo "replay_roundtrip: $legs legs and $(grep -c '^...D' "$track") bearings replayed as recorded"
