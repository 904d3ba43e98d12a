#!/usr/bin/env bash
# Started from the desktop menu the program is in the home directory, which
# holds no BRONVELT2.INP: it says so in a message box and in its message area,
# naming the directory and the file and pointing at the manual page, writes
# nothing, and ends with status 1 once the operator has read the box.
source "$(dirname "$0")/lib.sh"

home=$WORK/home
mkdir "$home"
cd "$home"
want=" ERROR: NO BRONVELT2.INP IN $home. START THE PROGRAM IN A SURVEY DIRECTORY THAT HOLDS ITS CONFIGURATION FILE (SEE man bronvelt)"

# On a real display, with message boxes.
start_x
unset BRONVELT_NO_DIALOGS
export QT_QPA_PLATFORM=xcb
"$BRONVELT" >"$WORK/out.txt" 2>&1 </dev/null &
launcher=$!
E2E_PIDS+=("$launcher")
said_so() { grep -qxF -- "$want" "$WORK/out.txt"; }
wait_for 30 said_so || fail "no message naming the directory and the file: $(cat "$WORK/out.txt")"

# The box holds the program until it is read: two windows of the program's
# title, the frame and the box.
two_windows() { [ "$(xdotool search --onlyvisible --name '^Quolmira$' 2>/dev/null | wc -l)" -ge 2 ]; }
wait_for 20 two_windows || fail "no message box on the screen"
sleep 0.5
kill -0 "$launcher" 2>/dev/null || fail "the program ended without waiting for the message box to be read"
[ -z "${BRONVELT_SCREENSHOT:-}" ] || import -window root "$BRONVELT_SCREENSHOT"
box=
for window in $(xdotool search --onlyvisible --name '^Quolmira$'); do
  width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
  [ "$width" -lt 1000 ] && box=$window  # the frame fills the screen
done
[ -n "$box" ] || fail "no window the size of a message box"
xdotool windowfocus --sync "$box" key Return
gone() { ! kill -0 "$launcher" 2>/dev/null; }
wait_for 20 gone || fail "the program did not end after the message box"
status=0
wait "$launcher" || status=$?
[ "$status" -eq 1 ] || fail "status $status, want 1"

# Headless, without boxes: the same message and status.
status=0
QT_QPA_PLATFORM=offscreen timeout 30 "$BRONVELT" >"$WORK/out.txt" 2>&1 </dev/null || status=$?
[ "$status" -eq 1 ] || fail "offscreen: status $status, want 1: $(cat "$WORK/out.txt")"
said_so || fail "offscreen: no message: $(cat "$WORK/out.txt")"

# Nothing written: no device log, no track, backup or log file.
[ -z "$(ls -A "$home")" ] || fail "files were written: $(ls -A "$home")"
echo "no configuration: all checks passed"
