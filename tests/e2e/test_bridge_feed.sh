#!/usr/bin/env bash
# The bridge feed on the live program: GPS mode on a clock ten times as fast,
# the device simulator as the receiver and the bearing device, a whale off the
# bow. The operator clicks the whale's place and presses F; a UDP socket of the
# test, standing in for the bridge's chart plotter, must receive the fix as a
# target sentence an NMEA decoder of its own (pynmea2) reads: the FIX_
# record's position, "WHALE 1", status T for a resolved fix or Q (with its
# mirror, "WHALE 1 MIRROR", target 51) for an ambiguous one, the fix's UTC
# time; and the same sentences again after the clock's minute turns. With the plotter gone, and
# in a second run with an address that cannot be looked up, the program
# carries on recording; the failure is told once.
#
#   test_bridge_feed.sh [listening] [unresolvable]   (both when none is named)
# Cases: listening unresolvable
source "$(dirname "$0")/lib.sh"
cd "$WORK"
start_x
export BRONVELT_NO_DIALOGS=1
export QT_QPA_PLATFORM=xcb
export TZ=UTC   # the computer keeps UTC: the record's time is the sentence's
PY=/usr/bin/python3   # Debian's, with python3-nmea2

WHALE_LAT=57.5167 WHALE_LON=-6.9535   # about 1.8 nm off, 25 degrees on the port bow
START='@2026-03-15 09:04:50 x10'

# The plotter: every datagram it receives, one per line, in datagrams.txt.
start_plotter() {
  rm -f plotter.port
  "$PY" -u - >plotter.err 2>&1 <<'PY' &
import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
with open("plotter.port.tmp", "w") as f:
    f.write(str(s.getsockname()[1]))
import os
os.rename("plotter.port.tmp", "plotter.port")
with open("datagrams.txt", "wb") as out:
    while True:
        data = s.recv(2048)
        out.write(data if data.endswith(b"\n") else data + b"\n")
        out.flush()
PY
  PLOTTER=$!
  E2E_PIDS+=("$PLOTTER")
  wait_for 10 test -s plotter.port || fail "the test's plotter socket did not start: $(cat plotter.err)"
}

# A run in the current directory: BRONVELT2.INP and bronvelt.conf are there.
# The ship runs 80 degrees at 10 knots for SECONDS (simulated) with a bearing
# to the whale every 30 s, then its receiver goes quiet so the plot stands
# still; the operator then clicks the whale's pixel and presses F. Sets
# TRACK, LOG and FIXES.
survey_and_fix() {
  local seconds=$1
  # Fix every 10 s, course records every 5 min, lines gone after 30 min, hydrophones 300 m astern.
  WORK=$PWD write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "F, 10.0" F
  faketime -f "$START" "$BUILD_DIR/devsim" --gps dev2 --bearing dev1 --start 57.5,-7.0 --course 80 --speed 10 \
    --whale "$WHALE_LAT,$WHALE_LON" --tow 300 --bearing-every 30 --bearing-noise 1 --seed 3 \
    --duration "$seconds" 2>devsim.err &
  E2E_PIDS+=($!)
  start_program "$START" out.txt
  track_written() { compgen -G 'VELT090[45].315' >/dev/null; }
  wait_for 20 track_written || fail "no track file: $(cat out.txt)"
  TRACK=$(compgen -G 'VELT090[45].315' | head -1)
  LOG=LOG_${TRACK#VELT} FIXES=FIX_${TRACK#VELT}
  local survey_end
  survey_end=$(date -u -d "2026-03-15 09:04:50 UTC + $((seconds + 20)) seconds" +%H%M%S)
  survey_done() { [ "$(grep '^...\*' "$LOG" | tail -1 | cut -c6-11)" \> "$survey_end" ]; }
  wait_for $((seconds / 10 + 40)) survey_done || fail "the survey did not end: $(tail -2 "$LOG")"

  import -window root before.png
  local wx wy
  read -r wx wy < <(whale_pixel before.png) || fail "no range rings on the screen"
  fix_whale_at "$wx" "$wy"
  fixed() { grep -q '^.... F ' "$FIXES" 2>/dev/null; }
  wait_for 10 fixed || fail "no fix recorded after the click at $wx,$wy and F: $(tail -3 out.txt)"
}

# The log keeps growing (a record every 10 simulated seconds): the loop runs.
keeps_recording() {
  local before
  before=$(wc -l <"$LOG")
  grown() { [ "$(wc -l <"$LOG")" -ge $((before + 6)) ]; }
  wait_for 20 grown || fail "the program stopped recording ($1): $(tail -2 "$LOG"); $(tail -3 out.txt)"
  kill -0 "$PROGRAM" 2>/dev/null || fail "the program ended ($1): $(tail -3 out.txt)"
}

# A plotter listening.
listening() {
  mkdir live && cd live
  WORK=$PWD make_device 1   # bearing device
  WORK=$PWD make_device 2   # GPS receiver
  start_plotter
  printf '[bridge]\nudp = 127.0.0.1:%s\n' "$(cat plotter.port)" >bronvelt.conf
  survey_and_fix 240
  fix=$(grep '^.... F ' "$FIXES" | head -1)
  # Sentences a send: the fix, and its mirror while the side is not known.
  per_send=1
  [ "${fix:100:9}" = AMBIGUOUS ] && [ -n "${fix:110:9}" ] && per_send=2
  sentences() { [ "$(wc -l <datagrams.txt)" -ge "$1" ]; }
  wait_for 10 sentences $per_send || fail "no datagram at the plotter after the fix: $(tail -3 out.txt)"
  first=$(sed -n 1p datagrams.txt)
  if [ "$per_send" = 2 ]; then
    mirror=$(sed -n 2p datagrams.txt)
    "$PY" - "$fix" "$mirror" <<'PY' || fail "the mirror's sentence does not match the fix record: $mirror / $fix"
import sys, pynmea2
fix, line = sys.argv[1], sys.argv[2]
m = pynmea2.parse(line.strip(), check=True)
assert (m.target_number, m.target_name, m.target_status) == (51, "WHALE 1 MIRROR", "Q"), line
lat = (int(m.lat[:2]) + float(m.lat[2:]) / 60) * (1 if m.lat_dir == "N" else -1)
assert abs(lat - float(fix[110:119])) <= 0.5e-4 + 0.5e-4 / 60, (lat, fix[110:119])
PY
  fi
  "$PY" - "$fix" "$first" <<'PY' || fail "the sentence does not match the fix record: $first / $fix"
import sys, datetime, pynmea2
fix, line = sys.argv[1], sys.argv[2]
assert line.endswith("\r"), "the datagram must end in CR LF: %r" % line
m = pynmea2.parse(line.strip(), check=True)
assert (m.sentence_type, m.talker) == ("TLL", "II"), line
status = "Q" if fix[100:110].strip() == "AMBIGUOUS" and fix[110:119].strip() else "T"
assert (m.target_number, m.target_name, m.target_status, m.reference) == (1, "WHALE 1", status, ""), line
lat = (int(m.lat[:2]) + float(m.lat[2:]) / 60) * (1 if m.lat_dir == "N" else -1)
lon = (int(m.lon[:3]) + float(m.lon[3:]) / 60) * (1 if m.lon_dir == "E" else -1)
# The record holds 4 decimals of a degree, the sentence a ten-thousandth of a
# minute: they agree to the two roundings.
rec_lat, rec_lon = float(fix[39:48]), float(fix[48:58])
tolerance = 0.5e-4 + 0.5e-4 / 60
assert abs(lat - rec_lat) <= tolerance and abs(lon - rec_lon) <= tolerance, (lat, lon, rec_lat, rec_lon)
# The fix's time: the record's clock second (the sentence is stamped a moment before the record).
rec = datetime.datetime.strptime("2026-03-15 " + fix[7:13], "%Y-%m-%d %H%M%S")
sent = datetime.datetime.combine(rec.date(), m.timestamp)
assert abs((sent - rec).total_seconds()) <= 1.0, (m.timestamp, fix[7:13])
print("plotter got %s: %.6f %.6f, record %.4f %.4f at %s" % (line.strip(), lat, lon, rec_lat, rec_lon, fix[7:13]))
PY
  # The minute turns (within 6 s at ten times the speed): the same sentence again.
  wait_for 15 sentences $((2 * per_send)) || fail "the fix was not sent again at the next minute"
  resent=$(sed -n "$((per_send + 1))p" datagrams.txt)
  [ "$resent" = "$first" ] || fail "the resend differs: $resent / $first"

  # The plotter goes away: sending to a port nobody listens on changes nothing.
  kill "$PLOTTER"
  keeps_recording "plotter gone"
  keeps_recording "plotter gone, a minute on"
  stop_program
  cd ..
}

# An address that cannot be looked up: told once, the run goes on.
unresolvable() {
  mkdir nowhere && cd nowhere
  WORK=$PWD make_device 1
  WORK=$PWD make_device 2
  printf '[bridge]\nudp = bridge.invalid:10110\n' >bronvelt.conf
  survey_and_fix 150
  told() { grep -q '^ BRIDGE FEED: CANNOT SEND TO bridge.invalid:10110: ' out.txt; }
  wait_for 30 told || fail "the failed send was not told: $(tail -3 out.txt)"
  keeps_recording "address not found"
  keeps_recording "address not found, a minute on"
  [ "$(grep -c 'BRIDGE FEED: CANNOT SEND' out.txt)" -eq 1 ] || fail "the failure was told more than once: $(grep 'BRIDGE FEED' out.txt)"
  grep -q '^ WHALE FIX 1: ' out.txt || fail "no fix report: $(tail -3 out.txt)"
  import -window root nowhere.png
  [ -n "${BRIDGE_FEED_PNG:-}" ] && cp nowhere.png "$BRIDGE_FEED_PNG"
  stop_program
}

runs=("$@")
[ ${#runs[@]} -gt 0 ] || runs=(listening unresolvable)
for run in "${runs[@]}"; do
  case $run in
    listening | unresolvable) "$run" ;;
    *) fail "no run '$run' (listening, unresolvable)" ;;
  esac
done
echo "bridge feed (${runs[*]}): all checks passed"
