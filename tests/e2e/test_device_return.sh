#!/usr/bin/env bash
# A GPS receiver on a USB adapter that drops out and comes back: the real
# program in GPS mode keeps running, tells the operator once when the device
# is lost and once when it is back, the ship stands still while it is away,
# and moves again at the first GPS poll after the device's return (polls come
# every 5 seconds; the log file shows the position at the next fix second).
source "$(dirname "$0")/lib.sh"
export QT_QPA_PLATFORM=offscreen
cd "$WORK"

make_device 1   # bearing device
# The GPS receiver's pseudo-terminal pair, made by hand so it can be unplugged.
plug_gps() {
  socat pty,raw,echo=0,link="$WORK/COM2" pty,raw,echo=0,link="$WORK/dev2" 2>/dev/null &
  GPS_SOCAT=$!
  E2E_PIDS+=($GPS_SOCAT)
  wait_for 10 test -e "$WORK/COM2" -a -e "$WORK/dev2" || fail "no pty for COM2"
}
plug_gps

# A fix every second, so the log file shows the position second by second.
write_config 1 2 1 5 10 30 300 GGA "$GGA_LAYOUT" 0 "F, 10.0" F
# The receiver: a ship running east, a new sentence twice a second; each
# sentence opens the device anew, as long as it is there.
(
  lon=-7.0
  while :; do
    lon=$(awk -v l="$lon" 'BEGIN { printf "%.6f", l + 0.0002 }')
    [ -e "$WORK/dev2" ] && nmea_gga 57.5 "$lon" >"$WORK/dev2" 2>/dev/null || true
    sleep 0.5
  done
) &
E2E_PIDS+=($!)

bash -c 'echo $$ >program.pid; exec "$0"' "$BRONVELT" >out.txt 2>&1 </dev/null &
E2E_PIDS+=($!)
wait_for 10 test -s program.pid || fail "the program did not start"
program=$(cat program.pid)
have_log() { ls LOG_* >/dev/null; }
wait_for 20 have_log || fail "no log file: $(cat out.txt)"
LOG=$(ls LOG_*)
last_longitude() { grep '^...\*' "$LOG" | tail -1 | cut -c29-38; }
has_records() { [ "$(grep -c '^...\*' "$LOG")" -ge 8 ]; }
wait_for 30 has_records || fail "no course records in the log file: $(cat out.txt)"

# Unplug: the device and its link go.
kill "$GPS_SOCAT"
lost() { grep -qF " COM PORT 2: DEVICE COM2 LOST" out.txt; }
wait_for 10 lost || fail "the operator was not told of the loss: $(cat out.txt)"
sleep 6
frozen=$(last_longitude)
sleep 6
[ "$(last_longitude)" = "$frozen" ] || fail "the ship moved while the GPS was away"
kill -0 "$program" || fail "the program ended while the GPS was away"

# Replug: a new pseudo-terminal under the same COM2 link.
plug_gps
now() { date +%s.%N; }
replugged=$(now)
back() { grep -qF " COM PORT 2: DEVICE COM2 IS BACK." out.txt; }
wait_for 10 back || fail "the operator was not told of the return: $(cat out.txt)"
back_at=$(now)
moved() { [ "$(last_longitude)" != "$frozen" ]; }
wait_for 8 moved || fail "the ship did not move again after the GPS came back"
moved_at=$(now)
# At most one poll interval (5 s), the feeder's next sentence (0.5 s) and one
# fix interval (1 s) for the record to show it.
awk -v a="$back_at" -v b="$moved_at" 'BEGIN { exit !(b - a <= 6.5) }' ||
  fail "the ship moved only $(awk -v a="$back_at" -v b="$moved_at" 'BEGIN { print b - a }') s after the device was back"

[ "$(grep -c 'COM2 LOST' out.txt)" -eq 1 ] || fail "the loss was told more than once"
[ "$(grep -c 'COM2 IS BACK' out.txt)" -eq 1 ] || fail "the return was told more than once"
kill -0 "$program" || fail "the program ended"
kill -TERM "$program"
awk -v r="$replugged" -v a="$back_at" -v b="$moved_at" \
  'BEGIN { printf "device back %.1f s after the replug, ship moving in the log %.1f s after the replug\n", a - r, b - r }'
echo "device_return: 5 passed, 0 failed"
