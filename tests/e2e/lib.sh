# Shared pieces of the end-to-end tests: a scratch working directory, an X
# server, devices on pseudo-terminals, the program under a fake clock.
# Source it from a test script; everything started here is stopped on exit.
set -euo pipefail

BUILD_DIR=${BUILD_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
BRONVELT=$BUILD_DIR/bronvelt
CONVERT=/usr/bin/convert   # ImageMagick itself

E2E_PIDS=()
WORK=$(mktemp -d /tmp/bronvelt-e2e-XXXXXX)

e2e_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  sleep 0.2
  for pid in "${E2E_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  if [ "${KEEP_WORK:-0}" = 1 ]; then echo "work directory kept: $WORK"; else rm -rf "$WORK"; fi
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits until the command succeeds, up to the given number of seconds.
wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@" 2>/dev/null; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}

# Starts an X server of its own (1280x800, or the size given as WxH) and
# exports DISPLAY. -displayfd lets the
# server pick a free display itself, so tests running side by side never
# share one.
start_x() {
  local size=${1:-1280x800}
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  wait_for 10 test -s "$WORK/display" || fail "Xvfb did not start"
  export DISPLAY=:$(head -1 "$WORK/display")
}

# Makes a pseudo-terminal pair: the program's end as $WORK/COM<n>, the
# device's end as $WORK/dev<n>.
make_device() {
  local n=$1
  socat pty,raw,echo=0,link="$WORK/COM$n" pty,raw,echo=0,link="$WORK/dev$n" 2>/dev/null &
  E2E_PIDS+=($!)
  wait_for 10 test -e "$WORK/COM$n" -a -e "$WORK/dev$n" || fail "no pty for COM$n"
}

# A fake clock for one program: faketime -f SPEC COMMAND... preloads
# libfaketime itself. (The faketime wrapper keeps a named semaphore per
# process id; a wrapper that is killed leaves it behind, and a later wrapper
# that gets the same process id then fails to start.) The program's clock
# starts at SPEC when it starts, also across an exec.
LIBFAKETIME=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime\.so\.1$' | head -1)
faketime() {
  [ "$1" = -f ] && [ $# -ge 3 ] || fail "usage: faketime -f SPEC COMMAND..."
  local spec=$2
  shift 2
  LD_PRELOAD=$LIBFAKETIME FAKETIME=$spec "$@"
}

# Starts the program in the working directory on a fake clock (a faketime -f
# spec such as '@2026-03-15 09:04:50 x10'), its output in the given file.
# Sets PROGRAM to the program's process id.
start_program() {
  local spec=$1 out=$2
  rm -f program.pid
  faketime -f "$spec" bash -c 'echo $$ >program.pid; exec "$0"' "$BRONVELT" >"$out" 2>&1 </dev/null &
  E2E_PIDS+=($!)
  wait_for 10 test -s program.pid || fail "the program did not start"
  PROGRAM=$(cat program.pid)
  E2E_PIDS+=("$PROGRAM")
}

# Ends the program with SIGTERM, as closing its window does, and waits for it.
stop_program() {
  kill -TERM "$PROGRAM" 2>/dev/null || true
  program_gone() { ! kill -0 "$PROGRAM" 2>/dev/null; }
  wait_for 20 program_gone || fail "the program did not end on SIGTERM"
}

# Writes BRONVELT2.INP: bearing port, GPS port, FIXINT, LOGINT, OLDTIME,
# DEADTIME, TOWDIST (m), sentence type, layout, LOGGPS, "testmode, speed", replay.
write_config() {
  printf '%s\n' "$@" >"$WORK/BRONVELT2.INP"
}

# The title of the replay's "USER" window, as the operator sees it.
REPLAY_TITLE="Get REPLAY file specifications"

# The GGA layout of the sentences nmea_gga writes.
GGA_LAYOUT="'(7X,I2,F7.4,1X,A1,1X,I3,F7.4,1X,A1)'"

# An NMEA GGA sentence with its checksum for a position in decimal degrees.
nmea_gga() {
  local lat=$1 lon=$2
  local body
  body=$(awk -v lat="$lat" -v lon="$lon" 'BEGIN {
    ns = lat < 0 ? "S" : "N"; ew = lon < 0 ? "W" : "E";
    if (lat < 0) lat = -lat; if (lon < 0) lon = -lon;
    ld = int(lat); lm = (lat - ld) * 60; od = int(lon); om = (lon - od) * 60;
    printf "GPGGA,120000,%02d%07.4f,%s,%03d%07.4f,%s,1,08,0.9,10.0,M,0.0,M,,", ld, lm, ns, od, om, ew }')
  local sum=0 i c
  for ((i = 0; i < ${#body}; i++)); do
    printf -v c '%d' "'${body:i:1}"
    sum=$((sum ^ c))
  done
  printf '$%s*%02X\r\n' "$body" "$sum"
}

# RGB of a pixel of a PNG, as "r,g,b".
pixel() {
  "$CONVERT" "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:
}

# Where the whale (WHALE_LAT, WHALE_LON) is on screenshot $1, as "x y": from
# the range rings, centred on the newest fix (the last course record of $LOG),
# and the miles per pixel they show.
whale_pixel() {
  local rx ry ppnm last
  read -r rx ry ppnm < <(python3 "$SOURCE_DIR/tests/e2e/plot_check.py" rings "$1") || return 1
  last=$(grep '^...\*' "$LOG" | tail -1)
  awk -v lat="${last:19:9}" -v lon="${last:28:10}" -v wl="$WHALE_LAT" -v wo="$WHALE_LON" \
    -v rx="$rx" -v ry="$ry" -v p="$ppnm" 'BEGIN {
      e = (wo - lon) * 60 * cos(lat * atan2(0, -1) / 180); n = (wl - lat) * 60
      printf "%d %d\n", rx + e * p + 0.5, ry - n * p + 0.5 }'
}

# The operator's whale fix: a left click at pixel ($1, $2), then key F.
fix_whale_at() {
  xdotool mousemove "$1" "$2" click 1
  sleep 1
  xdotool key F
}
