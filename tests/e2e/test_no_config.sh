#!/usr/bin/env bash
# Started from the desktop menu the program is in the home directory, which
# holds no BRONVELT2.INP: it says so in a message box and in its message area,
# naming the directory and the file and pointing at the manual page. The box
# offers a survey folder to open, the demo, or to quit:
# - Quit (Escape): nothing written, status 1;
# - Open survey folder: a folder chooser; the program works in the folder
#   chosen as if started there, and the chooser starts there the next time.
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
xdotool windowfocus --sync "$box" key Escape
gone() { ! kill -0 "$launcher" 2>/dev/null; }
wait_for 20 gone || fail "the program did not end after the message box"
status=0
wait "$launcher" || status=$?
[ "$status" -eq 1 ] || fail "status $status, want 1"

# ---- Open survey folder: the chooser, typed into as the operator would.
export XDG_CONFIG_HOME=$WORK/config
survey=$WORK/survey
mkdir "$survey"
write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "T, 10.0" F
mv "$WORK/BRONVELT2.INP" "$survey/"
socat pty,raw,echo=0,link="$survey/COM1" pty,raw,echo=0,link="$survey/dev1" 2>/dev/null &
E2E_PIDS+=($!)
wait_for 10 test -e "$survey/COM1" || fail "no pty for COM1"
chooser_up() { xdotool search --onlyvisible --name '^Open survey folder$' >/dev/null 2>&1; }
open_folder() { # out file, then what to type into the chooser
  "$BRONVELT" >"$WORK/$1" 2>&1 </dev/null &
  launcher=$!
  E2E_PIDS+=("$launcher")
  wait_for 20 two_windows || fail "$1: no message box"
  sleep 0.5
  local w
  for w in $(xdotool search --onlyvisible --name '^Quolmira$'); do
    [ "$(xdotool getwindowgeometry --shell "$w" | sed -n 's/^WIDTH=//p')" -lt 1000 ] && box=$w
  done
  xdotool windowfocus --sync "$box" key Return   # the default: open a survey folder
  wait_for 20 chooser_up || fail "$1: no folder chooser"
  sleep 0.5
  [ -z "${BRONVELT_SCREENSHOT:-}" ] || import -window root "${BRONVELT_SCREENSHOT%.png}-$1.png"
  local chooser
  chooser=$(xdotool search --onlyvisible --name '^Open survey folder$' | head -1)
  xdotool windowfocus --sync "$chooser"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$2"
  xdotool key Return
}
track_in_survey() { ls "$survey"/VELT* >/dev/null 2>&1; }
open_folder open1.out "$survey"
wait_for 30 track_in_survey ||
  fail "no track file in the folder chosen: $(cat "$WORK/open1.out")"
grep -qF " SURVEY FOLDER $survey" "$WORK/open1.out" || fail "the folder is not told: $(cat "$WORK/open1.out")"
[ -z "$(ls -A "$home")" ] || fail "files were written in the home directory: $(ls -A "$home")"
grep -qF "$survey" "$XDG_CONFIG_HOME/bronvelt/folders.conf" || fail "the folder is not remembered"
kill -TERM "$launcher"
wait_for 20 gone || fail "the program did not end on SIGTERM"
rm -f "$survey"/VELT* "$survey"/BAK_* "$survey"/LOG_* "$survey"/FIX_*
# The next time the chooser starts in the folder opened last: "." is it.
open_folder open2.out "."
wait_for 30 track_in_survey ||
  fail "the chooser did not start in the folder opened last: $(cat "$WORK/open2.out")"
kill -TERM "$launcher"
wait_for 20 gone || fail "the program did not end on SIGTERM"

# Headless, without boxes: the same message and status.
status=0
QT_QPA_PLATFORM=offscreen timeout 30 "$BRONVELT" >"$WORK/out.txt" 2>&1 </dev/null || status=$?
[ "$status" -eq 1 ] || fail "offscreen: status $status, want 1: $(cat "$WORK/out.txt")"
said_so || fail "offscreen: no message: $(cat "$WORK/out.txt")"

# Nothing written: no device log, no track, backup or log file.
[ -z "$(ls -A "$home")" ] || fail "files were written: $(ls -A "$home")"
echo "no configuration: all checks passed"
