#!/usr/bin/env bash
# The recipe of bronvelt(1) for a receiver shared by gpsd: gpsd's raw sentences,
# from gpspipe -r, into a pseudo-terminal that socat makes and links as COM2.
# Debian's gpsfake plays a real receiver's capture into a gpsd of its own; the
# real program in GPS mode must take its positions from the recipe's COM2,
# and every position it records must be one the capture holds.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
command -v gpsfake >/dev/null && command -v gpspipe >/dev/null || fail "gpsd-clients is not installed"
start_x
export BRONVELT_NO_DIALOGS=1
export QT_QPA_PLATFORM=xcb

CAPTURE=$SOURCE_DIR/tests/serial/nmea/humminbird-M37.log
EXPECTED=$SOURCE_DIR/tests/serial/nmea/humminbird-M37.GGA.expected

# A gpsd of its own on a free port, fed the capture again and again, a
# sentence every 0.1 s.
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
gpsfake -q -P "$PORT" -c 0.1 -n "$CAPTURE" >gpsfake.out 2>&1 &
E2E_PIDS+=($!)
gpsd_up() { python3 -c "import socket; socket.create_connection(('127.0.0.1', $PORT), 1)"; }
wait_for 20 gpsd_up || fail "gpsfake's gpsd did not start: $(cat gpsfake.out)"

# The recipe, as bronvelt(1) gives it (with the port of this gpsd).
socat -u EXEC:"gpspipe -r localhost\\:$PORT" pty,raw,echo=0,link=COM2 2>socat.err &
E2E_PIDS+=($!)
wait_for 10 test -e COM2 || fail "socat made no COM2: $(cat socat.err)"

make_device 1  # bearing device, silent
write_config 1 2 10 5 10 30 300 GGA "'(7X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)'" 0 "F, 10.0" F
start_program '+0' out.txt

track_written() { compgen -G 'VELT*' >/dev/null && test -s "$(compgen -G 'VELT*' | head -1)"; }
wait_for 60 track_written || fail "no track file, no first fix: $(cat out.txt)"
TRACK=$(compgen -G 'VELT*' | head -1)
LOG=LOG_${TRACK#VELT}
fixes_logged() { [ "$(grep -c '^...\*' "$LOG")" -ge 3 ]; }
wait_for 60 fixes_logged || fail "fewer than 3 fixes logged: $(cat "$LOG")"
stop_program

# Every recorded position (columns 20-28 and 29-38, four decimals) is a GGA
# position of the capture, as the reader's own tests read it.
positions=$(cut -c20-38 "$TRACK" "$LOG" | awk 'NF == 2 { print $1, $2 }' | sort -u)
[ -n "$positions" ] || fail "no positions recorded: $(cat "$TRACK")"
known=$(awk 'NF == 2 && $1 ~ /^-?[0-9.]+$/ { printf "%.4f %.4f\n", $1, $2 }' "$EXPECTED" | sort -u)
n=0
while read -r lat lon; do
  grep -qx -- "$(printf '%.4f %.4f' "$lat" "$lon")" <<<"$known" || fail "position $lat $lon is not in the capture"
  n=$((n + 1))
done <<<"$positions"
echo "gpsd_share: $n recorded positions, all from the capture"
