#!/usr/bin/env bash
# How a program on the window layer ends: a stop for the operator (exit
# status 1, the message shown in a box on a real screen, or only written
# under a test's virtual screen), and SIGTERM or SIGINT while a record is
# being written (the record is finished first, exit status 0).
set -euo pipefail

: "${BUILD_DIR:?}" "${SOURCE_DIR:?}"
demo="$BUILD_DIR/window_demo"
# The program runs on the virtual X server, whatever platform the unit tests use.
unset QT_QPA_PLATFORM
[ -x "$demo" ] || { echo "window_demo is not built"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# A stop without dialogs: the message on standard output, status 1.
status=0
QT_QPA_PLATFORM=offscreen timeout 30 "$demo" --stop > out.txt 2> err.txt < /dev/null || status=$?
[ "$status" -eq 1 ] || fail "stop ended with status $status"
grep -qx ' CANNOT READ THE CONFIGURATION FILE' out.txt || fail "stop message not written: $(cat out.txt)"

# A stop on a real screen: the operator sees the message box and presses
# Enter; only then does the program end, with status 1.
cat > stop.sh <<'INNER'
set -euo pipefail
"$DEMO" --stop > out.txt 2> err.txt < /dev/null &
pid=$!
box=$(timeout 20 xdotool search --sync --name "^Window demo$" | tail -1)
sleep 0.5
kill -0 "$pid" || { echo "ended before the operator saw the message"; exit 1; }
import -window root box.png
xdotool windowfocus --sync "$box"
xdotool key Return
status=0
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || status=$?
echo "$status" > status.txt
INNER
DEMO="$demo" timeout 60 xvfb-run -a -s "-screen 0 1280x720x24" bash stop.sh || fail "stop on a screen: $(cat err.txt)"
[ "$(cat status.txt 2>/dev/null)" = 1 ] || fail "stop on a screen ended with status $(cat status.txt 2>/dev/null)"

# SIGTERM and SIGINT while records are written: every record is whole.
for signal in TERM INT; do
  rm -f records.txt
  QT_QPA_PLATFORM=offscreen "$demo" --records "$work/records.txt" > out.txt 2> err.txt < /dev/null &
  pid=$!
  for _ in $(seq 100); do grep -q Recording out.txt && [ -s records.txt ] && break; sleep 0.1; done
  sleep 0.7
  kill -s "$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "SIG$signal: status $status"
  [ -s records.txt ] || fail "SIG$signal: no records written"
  [ "$(tail -c 1 records.txt | od -An -c | tr -d ' ')" = '\n' ] || fail "SIG$signal: the last record is cut: $(tail -1 records.txt)"
  bad=$(grep -cv '^record [0-9]* begins and ends$' records.txt || true)
  [ "$bad" -eq 0 ] || fail "SIG$signal: $bad broken records"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "window end: all checks passed"
