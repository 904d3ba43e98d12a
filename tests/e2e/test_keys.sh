#!/usr/bin/env bash
# The panel from the keyboard, the Panel menu and the mouse wheel, on the
# real program in test mode: each key gives the record a click in its box
# gives, menu items go the same way, keys typed into an open prompt are text
# and act on nothing, and the wheel zooms (the 5-mile ring's radius doubles
# and halves). Once on a bare X server, once more under a window manager.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
start_x
make_device 1
export BRONVELT_NO_DIALOGS=1
export QT_QPA_PLATFORM=xcb # on the X server: real windows, focus and keys
FIND="python3 $SOURCE_DIR/tests/e2e/find_colour.py"
PURPLE="128 0 128" BLUE="0 0 255"
write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "T, 10.0" F

shot() { import -window root "$1"; }
click() { # x y [button], in drawing-area pixels
  xdotool mousemove $((OX + $1)) $((OY + $2)) click "${3:-1}"
  sleep 0.3
}
key() { xdotool key "$@"; sleep 0.3; }
prompt_open() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
prompt_closed() { ! prompt_open "$1"; }
answer() { # title, then the lines the operator types
  local title=$1 line
  shift
  wait_for 10 prompt_open "$title" || fail "no prompt \"$title\""
  sleep 0.3
  for line in "$@"; do
    xdotool type --delay 15 -- "$line"
    xdotool key Return
    sleep 0.4
  done
  wait_for 10 prompt_closed "$title" || fail "prompt \"$title\" still open"
}
# The panel's records so far: code, effort mark and text (course records
# "*" left out).
panel_records() { grep -v '^...\*' "$TRACK" | cut -c4,5,40- || true; }
count_records() { panel_records | wc -l; }
more_records_than() { [ "$(count_records)" -gt "$1" ]; }

# Starts the program at the given minute and finds the panel and the ship.
start() { # faketime spec, track file name
  faketime -f "$1" "$BRONVELT" >out.txt 2>&1 </dev/null &
  E2E_PIDS+=($!)
  TRACK=$2
  wait_for 30 test -s "$TRACK" || fail "no track file: $(cat out.txt)"
  APP=$(pgrep -n -x bronvelt -P "${E2E_PIDS[-1]}" || echo "${E2E_PIDS[-1]}")
  E2E_PIDS+=("$APP")
  FRAME=$(xdotool search --sync --onlyvisible --name '^Quolmira$' | head -1)
  sleep 1.5
  shot start.png
  read -r OX OY < <($FIND start.png $PURPLE) || true
  [ -n "${OX:-}" ] || fail "no control panel on the screen"
  read -r bx0 by0 bx1 by1 < <($FIND start.png $BLUE bbox) || fail "no ship on the screen"
  SX=$(((bx0 + bx1) / 2 - OX)) SY=$((by1 - (bx1 - bx0) / 2 - OY))
  # A click on the plot (a readout, no record) gives the plot the focus.
  click $((SX + 40)) $((SY + 40))
}

# Radius in pixels of the 5-mile ring: the farthest purple pixel east of the
# ship on its row.
ring_radius() {
  shot ring.png
  "$CONVERT" ring.png -crop "400x1+$((OX + SX + 3))+$((OY + SY))" +repage ringrow.png
  local x0 y0 x1 y1
  read -r x0 y0 x1 y1 < <($FIND ringrow.png $PURPLE bbox) || fail "no ring east of the ship"
  echo $((x1 + 3))
}
about() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(b > 0.9 * a && b < 1.1 * a) }'; }

# Presses one panel action and waits for its record, answering its prompt.
# how: "click Y" or "key K"; then the prompt's title ("" for none) and lines.
press() {
  local how=$1 title=$2 n
  shift 2
  n=$(count_records)
  case $how in
    click*) click 10 "${how#click }" ;;
    key*) key "${how#key }" ;;
  esac
  [ -z "$title" ] || answer "$title" "$@"
}

# ---------------------------------------------------------------- bare X
# A second past a fix second: the loop's first pass writes the start's
# course record at once (a start at a fix second of 09:04 waits for 09:05).
start '@2026-03-15 09:04:51' VELT0904.315

# Each key against a click in its box: the same record (the effort box
# toggles, so its key gives the opposite record; the stopwatch's interval is
# the time since the press before).
click 10 255 # the stopwatch's first press: nothing shown or recorded
KEYS=(
  "t|75||"
  "h|105|Input hydrophone spacing distance|2.5"
  "c|135|Input comment|GROUP OF 5, \"SPERM\""
  "o|165|Input operator initials|JB"
  "b|225|Input whale bearing from keyboard|45"
  "l|285|Input new time to display bearing lines|45"
  "r|315|Start or End of Recording|START, T1, 1:00"
  "u|345|Timed Update|DW34"
)
for row in "${KEYS[@]}"; do
  IFS='|' read -r k y title typed <<<"$row"
  n=$(count_records)
  press "click $y" "$title" ${typed:+"$typed"}
  sleep 0.3
  by_click=$(panel_records | tail -n +$((n + 1)))
  n=$(count_records)
  press "key $k" "$title" ${typed:+"$typed"}
  sleep 0.3
  by_key=$(panel_records | tail -n +$((n + 1)))
  [ "$by_key" = "$by_click" ] || fail "key $k: '$by_key', a click in its box: '$by_click'"
  [ -n "$by_key" ] || [ "$k" = l ] || fail "key $k: no record"
done
n=$(count_records)
press "click 195" ""
press "key e" ""
sleep 0.3
[ "$(panel_records | tail -n +$((n + 1)) | tr '\n' '|')" = "R.|E |" ] ||
  fail "effort by click, then by key: $(panel_records | tail -n +$((n + 1)))"
n=$(count_records)
press "key k" ""
sleep 0.3
[[ "$(panel_records | tail -n +$((n + 1)))" =~ ^I[.\ ]\ +[0-9]+\.[0-9]$ ]] ||
  fail "stopwatch by key: $(panel_records | tail -n +$((n + 1)))"

# Items of the Panel menu, picked with the keyboard as an operator does
# without the touchpad: Alt+P, arrows, Enter. (A letter would be the key
# itself; arrows and Enter reach the plot as nothing.)
n=$(count_records)
key alt+p
sleep 0.5
shot menu.png
key Down Down Return # zoom out, zoom in, Turn
wait_for 5 more_records_than "$n" || fail "no record from the menu's Turn"
[ "$(panel_records | tail -1)" = "T " ] || fail "the menu's Turn gave '$(panel_records | tail -1)'"
key alt+p
key Down Down Down Down Return # Comment
answer "Input comment" "FROM THE MENU"
[ "$(panel_records | tail -1)" = "C FROM THE MENU" ] || fail "the menu's Comment gave '$(panel_records | tail -1)'"

# Keys typed into an open prompt are text: the comment holds them, nothing
# else is recorded, the span stays. One key is pressed with the frame
# focused: it goes to the prompt too.
r0=$(ring_radius)
n=$(count_records)
key c
wait_for 10 prompt_open "Input comment" || fail "no comment prompt for the key"
sleep 0.3
xdotool windowfocus "$FRAME" 2>/dev/null || true
sleep 0.3
key T
xdotool type --delay 30 -- "EHBKLRU+-"
key Return
wait_for 10 prompt_closed "Input comment" || fail "comment prompt still open"
sleep 0.5
[ "$(panel_records | tail -n +$((n + 1)))" = "C TEHBKLRU+-" ] ||
  fail "keys typed into the prompt: $(panel_records | tail -n +$((n + 1)))"
[ "$(ring_radius)" = "$r0" ] || fail "keys typed into the prompt zoomed"

# The wheel over the plot: a notch away zooms in (the ring twice as wide),
# two towards zoom out twice.
n=$(count_records)
xdotool mousemove $((OX + SX + 60)) $((OY + SY + 60))
xdotool click 4
sleep 0.8
r1=$(ring_radius)
xdotool click 5
sleep 0.8
r2=$(ring_radius)
xdotool click 5
sleep 0.8
r3=$(ring_radius)
about $((2 * r0)) "$r1" && about "$r0" "$r2" && about "$r0" $((2 * r3)) ||
  fail "5-mile ring radius $r0, then after the wheel $r1, $r2, $r3 (want twice, once, half)"
key plus
r4=$(ring_radius)
about "$r0" "$r4" || fail "the + key after the wheel: ring $r4, want $r0"
[ "$(count_records)" = "$n" ] || fail "the wheel or zoom keys recorded something"
cmp -s "$TRACK" BAK_0904.315 || fail "the backup differs from the track file"
kill "$APP" 2>/dev/null || true

# ---------------------------------------------------- under a window manager
openbox >/dev/null 2>&1 &
E2E_PIDS+=($!)
sleep 1
mkdir wm && cp BRONVELT2.INP wm/ && ln -s "$WORK/COM1" wm/COM1 && cd wm
start '@2026-03-15 10:20:50' VELT1020.315
r0=$(ring_radius)
n=$(count_records)
key t
wait_for 5 more_records_than "$n" || fail "window manager: no record for the key t"
key alt+p
key Down Down Down Down Down Down Return # Effort
wait_for 5 more_records_than $((n + 1)) || fail "window manager: no record from the menu"
key c
wait_for 10 prompt_open "Input comment" || fail "window manager: no comment prompt"
sleep 0.3
xdotool type --delay 30 -- "TE+"
key Return
wait_for 10 prompt_closed "Input comment" || fail "window manager: comment prompt still open"
sleep 0.3
[ "$(panel_records | tail -n +$((n + 1)) | tr '\n' '|')" = "T |R.|C.TE+|" ] ||
  fail "window manager: records $(panel_records | tail -n +$((n + 1)) | tr '\n' '|')"
xdotool mousemove $((OX + SX + 60)) $((OY + SY + 60)) click 4
sleep 0.8
r1=$(ring_radius)
about $((2 * r0)) "$r1" || fail "window manager: ring $r0, after a notch $r1"
kill "$APP" 2>/dev/null || true
echo "keys: passed"
