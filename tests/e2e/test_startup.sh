#!/usr/bin/env bash
# Start-up of the real program: a configuration it must refuse, and a GPS
# receiver that never gets a fix.
source "$(dirname "$0")/lib.sh"
export QT_QPA_PLATFORM=offscreen
cd "$WORK"

# A fix interval of 0 is refused with the file, the line and the value, and
# nothing is written to any output file.
write_config 1 2 0 5 10 30 300 GGA "$GGA_LAYOUT" 1 "F, 10.0" F
status=0
timeout 20 "$BRONVELT" >out.txt 2>&1 </dev/null || status=$?
[ "$status" -ne 0 ] || fail "a fix interval of 0 was accepted"
[ "$status" -ne 124 ] || fail "the program did not stop on a fix interval of 0"
grep -qF " ERROR IN BRONVELT2.INP AT LINE 3: THE FIX INTERVAL MUST BE A WHOLE NUMBER OF SECONDS FROM 1 TO 60, NOT 0" out.txt ||
  fail "no message naming the file and the line: $(cat out.txt)"
ls VELT* BAK_* LOG_* 2>/dev/null && fail "output files were created"

# A bad value in bronvelt.conf stops the run before any file is written; an
# unknown key only warns. Each case: the file's text, then the message wanted.
write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 1 "T, 10.0" F
conf_cases=(
  $'[zone]\nradius_m = -1\n'
  ' ERROR IN bronvelt.conf AT LINE 2: [zone] radius_m MUST BE A DISTANCE IN METRES FROM 0 (NO ZONE) TO 100000, NOT "-1"'
  $'[ports]\ngps_baud = 4801\n'
  ' ERROR IN bronvelt.conf AT LINE 2: [ports] gps_baud MUST BE A LINE SPEED THE SERIAL PORTS OFFER (4800, 9600, 38400, ...), NOT "4801"'
  $'# bridge\n[bridge]\nudp = bridge\n'
  ' ERROR IN bronvelt.conf AT LINE 3: [bridge] udp MUST BE HOST:PORT (A PORT FROM 1 TO 65535), OR NOTHING FOR NO FEED, NOT "bridge"'
  $'[zone]\nradius_m 500\n'
  ' ERROR IN bronvelt.conf AT LINE 2: EXPECTED [SECTION] OR key = value'
)
for ((i = 0; i < ${#conf_cases[@]}; i += 2)); do
  rm -f VELT* BAK_* LOG_* GPS.ERR
  printf '%s' "${conf_cases[i]}" >bronvelt.conf
  status=0
  timeout 20 "$BRONVELT" >out.txt 2>&1 </dev/null || status=$?
  [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "bronvelt.conf case $((i / 2 + 1)): status $status"
  grep -qF -- "${conf_cases[i + 1]}" out.txt || fail "bronvelt.conf case $((i / 2 + 1)): message missing: $(cat out.txt)"
  ls VELT* BAK_* LOG_* GPS.ERR 2>/dev/null && fail "bronvelt.conf case $((i / 2 + 1)): files were created"
done
make_device 1
printf '[zone]\nradius_m = 300\nradus_m = 400\n' >bronvelt.conf
# A second past a fix second: the first pass records the start at once.
start_program '@2026-03-15 09:04:51' program.out
track_started() { compgen -G 'VELT*' >/dev/null && [ -s "$(compgen -G 'VELT*' | head -1)" ]; }
wait_for 15 track_started || fail "a run with an unknown key in bronvelt.conf did not start"
stop_program
grep -qF " WARNING:  bronvelt.conf AT LINE 3: UNKNOWN KEY radus_m IN SECTION [zone], IGNORED" program.out ||
  fail "no warning for the unknown key: $(cat program.out)"
rm -f bronvelt.conf VELT* BAK_* LOG_*

# A receiver without a fix: ten "INVALID GPS POSITION" lines, then the stop.
make_device 1
make_device 2
write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 1 "F, 10.0" F
(
  while :; do
    printf '$GPGGA,120000,,,,,0,00,,,M,,M,,*65\r\n'
    sleep 0.2
  done >"$WORK/dev2"
) &
E2E_PIDS+=($!)
status=0
timeout 60 env LD_PRELOAD="$LIBFAKETIME" FAKETIME='@2026-03-15 09:04:51 x10' "$BRONVELT" >out.txt 2>&1 </dev/null || status=$?
[ "$status" -ne 124 ] || fail "the program did not give up without a fix"
[ "$status" -ne 0 ] || fail "giving up without a fix ended with status 0"
count=$(grep -c '^ INVALID GPS POSITION$' out.txt || true)
[ "$count" -eq 10 ] || fail "expected 10 INVALID GPS POSITION lines, got $count: $(cat out.txt)"
grep -q 'GPGGA,120000,,,' GPS.ERR || fail "the receiver's lines were not copied to GPS.ERR"
[ "$(head -1 GPS.ERR)" = " 2 GGA   (7X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)     " ] || fail "first line of GPS.ERR: '$(head -1 GPS.ERR)'"
for f in VELT* BAK_* LOG_*; do
  [ -s "$f" ] && fail "$f holds records although no fix came"
done
echo "startup: 4 passed, 0 failed"
