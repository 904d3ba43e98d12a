#!/usr/bin/env bash
# The window layer on a real X server: window_demo draws one of each shape in
# each palette colour, in world and pixel coordinates, and text in both
# fonts; the operator (xdotool) types a line into its prompt window. Checks
# the frame's pixels at known places, the prompt's place on a 1280 x 720
# screen, what the screen shows, and the typed line on standard output.
set -euo pipefail

: "${BUILD_DIR:?}" "${SOURCE_DIR:?}"
demo="$BUILD_DIR/window_demo"
# The program runs on the virtual X server, whatever platform the unit tests use.
unset QT_QPA_PLATFORM
[ -x "$demo" ] || { echo "window_demo is not built"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cat > session.sh <<'EOF'
set -euo pipefail
"$DEMO" "$PWD/frame.png" > out.txt 2> err.txt &
pid=$!
wid=$(timeout 20 xdotool search --sync --name "Demo prompt" | head -1)
# The prompt's place and size: on the screen, and room for 60 columns.
xdotool getwindowgeometry --shell "$wid" > prompt.txt
# What the screen shows while the prompt waits.
import -window root screen.png
xdotool windowfocus --sync "$wid"
xdotool type --delay 10 "hello whales"
xdotool key Return
for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"
echo $? > status.txt
EOF
DEMO="$demo" BRONVELT_NO_DIALOGS=1 timeout 120 \
  xvfb-run -a -s "-screen 0 1280x720x24" bash session.sh || { cat err.txt 2>/dev/null; exit 1; }

failures=0
check() {  # name, got, want
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: got $2, want $3"
    failures=$((failures + 1))
  fi
}

check "exit status" "$(cat status.txt)" 0
check "typed line on standard output" "$(grep -c '^ Typed: hello whales$' out.txt)" 1
grep -q '^ Drawing area ' out.txt || { echo "FAIL: no message line on standard output"; failures=$((failures + 1)); }

# The prompt window is on the screen and at least 60 columns of 8 pixels wide.
. ./prompt.txt
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 720 ] ||
  { echo "FAIL prompt off the screen: $X,$Y ${WIDTH}x$HEIGHT"; failures=$((failures + 1)); }
[ "$WIDTH" -ge 480 ] || { echo "FAIL prompt narrower than 60 columns: $WIDTH"; failures=$((failures + 1)); }

# Pixels of the frame, as 6 hex digits.
read -r W H < <(identify -format '%w %h\n' frame.png)
T=$((H / 2))
palette=(000000 000080 008000 008080 800000 800080 808000 808080 C0C0C0 0000FF 00FF00 00FFFF FF0000 FF00FF FFFF00 FFFFFF)
# World x, y (window 0..16 by 0..10, y up) to the nearest pixel.
px() { awk -v x="$1" -v w="$W" 'BEGIN { printf "%d", x * (w - 1) / 16 + 0.5 }'; }
py() { awk -v y="$1" -v h="$H" 'BEGIN { printf "%d", (10 - y) * (h - 1) / 10 + 0.5 }'; }

format=""
want=""
for i in $(seq 0 15); do
  c=${palette[$i]}
  X=$((10 + 30 * i))
  xm=$(px "$i.5")
  format+="%[hex:u.p{$xm,$(py 9)}] %[hex:u.p{$xm,$(py 7)}] %[hex:u.p{$xm,$(py 5.5)}] "
  want+="$c FFFFFF $c "
  format+="%[hex:u.p{$((X + 10)),$((T + 10))}] %[hex:u.p{$((X + 10)),$((T + 40))}] "
  format+="%[hex:u.p{$X,$((T + 40))}] %[hex:u.p{$((X + 10)),$((T + 60))}] "
  want+="$c FFFFFF $c $c "
done
got=$(convert frame.png -format "$format" info:)
names=(filled-ellipse-centre outlined-ellipse-centre world-line-middle filled-rectangle-centre
       outlined-rectangle-centre outlined-rectangle-edge pixel-line-middle)
read -ra got_list <<< "$got"
read -ra want_list <<< "$want"
for k in "${!want_list[@]}"; do
  check "colour $((k / 7)) ${names[$((k % 7))]}" "${got_list[$k]:-none}" "${want_list[$k]}"
done

# Text: purple ink inside each line's box, none in the gaps between them.
purple_in() {  # x, y, width, height
  convert frame.png -crop "$3x$4+$1+$2" +repage -fill black -opaque '#800080' -fill white +opaque black \
    -negate -format '%[fx:round(mean*w*h)]' info:
}
ink=$(purple_in 10 $((T + 80)) 300 20)
[ "$ink" -gt 100 ] || { echo "FAIL 20-pixel text: $ink pixels"; failures=$((failures + 1)); }
ink=$(purple_in 10 $((T + 110)) 300 16)
[ "$ink" -gt 100 ] || { echo "FAIL 16-pixel text: $ink pixels"; failures=$((failures + 1)); }
ink=$(purple_in 10 $((T + 140)) 300 20)
[ "$ink" -gt 100 ] || { echo "FAIL typed text: $ink pixels"; failures=$((failures + 1)); }
check "no ink between the text lines" \
  "$(purple_in 10 $((T + 100)) 400 10) $(purple_in 10 $((T + 126)) 400 14)" "0 0"

# The screen showed the frame: the lime ellipse is there.
lime=$(convert screen.png -fill black -opaque '#00FF00' -fill white +opaque black -negate \
  -format '%[fx:round(mean*w*h)]' info:)
[ "$lime" -gt 1000 ] || { echo "FAIL screen shows no plot: $lime lime pixels"; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  cp frame.png screen.png "${BUILD_DIR}/" 2>/dev/null || true
  exit 1
fi
echo "window demo: all checks passed"
