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
grep -qF " ERROR IN BRONVELT2.INP AT LINE 3: THE FIX INTERVAL (SECONDS) MUST BE AT LEAST 1, NOT 0" out.txt ||
  fail "no message naming the file and the line: $(cat out.txt)"
ls VELT* BAK_* LOG_* 2>/dev/null && fail "output files were created"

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
echo "startup: 2 passed, 0 failed"
