#!/usr/bin/env bash
# One fix, three ways: live, in a replay of the recorded files, and by
# bronvelt-locate on them. The real program records a survey from the device
# simulator (a turn past a whale, on a clock ten times as fast) and the
# operator fixes the whale at the cursor; the program then replays the track
# file and the operator fixes at the same point; bronvelt-locate fits the
# same bearings there. All three place the bearings with the one towed-array
# model, live on every GPS position, in the replay and offline on the
# recorded ones, so the fixes must agree within what the records' rounding
# moves them: TOLERANCE_NM below. Run twice: off the Hebrides, and just west
# of the 180 degree meridian.
#
# The tolerance, 0.04 nm: the records keep positions to 0.0001 degree (up to
# 6 m either way) every 10 s where the live track has the receiver's every
# second; on a straight leg that moves the array's axis by under 0.1 degree,
# but for the bearings taken while the hydrophones go through the bend the
# axis from the records is up to a few degrees off the live one (the unit
# test of this geometry measures 0.015 nm between the live and the replayed
# fix); the fix file keeps the live fix to 4 decimals and the replay's report
# gives its fix to 0.01 minute of arc (0.01 nm). Measured: live to offline
# 0.014 nm off the Hebrides and 0.025 nm by the meridian, the replay to the
# offline tool within 0.005 nm; the rest of the margin is for the fake
# clock's timing, which moves the bearings' seconds from run to run.
#
#   test_live_replay_offline.sh [hebrides] [antimeridian]   (both when none is named)
# Cases: hebrides antimeridian
source "$(dirname "$0")/lib.sh"
cd "$WORK"
start_x
export BRONVELT_NO_DIALOGS=1
export QT_QPA_PLATFORM=xcb
TOLERANCE_NM=0.04

# Types a line into the window with the given title and presses Enter.
type_answer() {
  local title=$1 text=$2 win
  wait_for 30 xdotool search --name "^$title\$" >/dev/null || fail "no window '$title'"
  win=$(xdotool search --name "^$title\$" | head -1)
  xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowactivate --sync "$win" 2>/dev/null || true
  sleep 0.3
  xdotool type --delay 15 "$text"
  xdotool key Return
}

# Where the replay leaves the ship, the plot's centre: the last track record
# ("*" or "T") it takes as a leg, more than 3 minutes after the leg before.
replay_centre() {
  awk '{ k = substr($0, 4, 1); t = substr($0, 6, 2) * 3600 + substr($0, 8, 2) * 60 + substr($0, 10, 2)
         lat = substr($0, 20, 9) + 0; lon = substr($0, 29, 10) + 0
         if (NR == 1) { cl = lat; co = lon; last = t }
         if ((k == "*" || k == "T") && lat != 0 && lon != 0 && !(lat == cl && lon == co) &&
             (!leg || t - last > 180)) { cl = lat; co = lon; last = t; leg = 1 } }
       END { printf "%.4f %.4f\n", cl, co }' "$1"
}

# The pixel of (lat, lon) on screenshot $1 whose range rings are centred on
# (clat, clon).
pixel_of() {
  local shot=$1 lat=$2 lon=$3 clat=$4 clon=$5 rx ry ppnm
  read -r rx ry ppnm < <(python3 "$SOURCE_DIR/tests/e2e/plot_check.py" rings "$shot") || return 1
  awk -v lat="$clat" -v lon="$clon" -v wl="$lat" -v wo="$lon" -v rx="$rx" -v ry="$ry" -v p="$ppnm" 'BEGIN {
    d = wo - lon; if (d > 180) d -= 360; if (d < -180) d += 360
    e = d * 60 * cos(lat * atan2(0, -1) / 180); n = (wl - lat) * 60
    printf "%d %d\n", rx + e * p + 0.5, ry - n * p + 0.5 }'
}

# Nautical miles between two positions (flat: they are hundredths apart).
apart() {
  awk -v a="$1" -v b="$2" -v c="$3" -v d="$4" 'BEGIN {
    o = d - b; if (o > 180) o -= 360; if (o < -180) o += 360
    printf "%.4f\n", sqrt(((c - a) * 60) ^ 2 + (o * 60 * cos(a * atan2(0, -1) / 180)) ^ 2) }'
}

# "   57:31.00N     6:56.78W" of a report line as decimal degrees.
report_position() {
  sed -n 's/^ WHALE FIX [0-9]*: *\([0-9]*\): *\([0-9.]*\)\([NS]\) *\([0-9]*\): *\([0-9.]*\)\([EW]\).*/\1 \2 \3 \4 \5 \6/p' |
    head -1 | awk '{ la = $1 + $2 / 60; if ($3 == "S") la = -la; lo = $4 + $5 / 60; if ($6 == "W") lo = -lo
                     printf "%.6f %.6f\n", la, lo }'
}

survey_once() {
  local name=$1 start_lat=$2 start_lon=$3
  WHALE_LAT=$(awk -v l="$start_lat" 'BEGIN { printf "%.4f", l + 0.0167 }')
  WHALE_LON=$(awk -v l="$start_lon" 'BEGIN { l += 0.0465; if (l > 180) l -= 360; printf "%.4f", l }')
  # Devices of their own for each survey: a pseudo-terminal pair may end
  # with the program that held it.
  rm -f "$WORK/COM1" "$WORK/COM2" "$WORK/dev1" "$WORK/dev2"
  make_device 1   # bearing device
  make_device 2   # GPS receiver
  mkdir -p "$WORK/$name"
  cd "$WORK/$name"
  ln -sf "$WORK/COM1" COM1
  ln -sf "$WORK/COM2" COM2
  # Live: fixes every 10 s, course records every 5 min, hydrophones 300 m back.
  write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "F, 10.0" F
  cp "$WORK/BRONVELT2.INP" .
  # The whale is still and at the array's depth: all three fits are told so
  # (a still whale at the surface, the array there too), so that the
  # comparison sees the placing of the bearings, not how far a wide region's
  # centre moves with the rounding.
  printf '[fix]\ndepth_min_m = 0\ndepth_max_m = 0\nswim_mps = 0\narray_depth_m = 0\n' >bronvelt.conf
  faketime -f '@2026-03-15 09:04:50 x10' "$BUILD_DIR/devsim" --gps "$WORK/dev2" --bearing "$WORK/dev1" \
    --start "$start_lat,$start_lon" --course 80 --speed 10 --turn 300,60 --turn-rate 1 \
    --whale "$WHALE_LAT,$WHALE_LON" --tow 300 --bearing-every 30 --bearing-noise 1 --seed 3 --duration 660 \
    --truth "$WORK/$name.truth" 2>devsim.err &
  E2E_PIDS+=($!)
  start_program '@2026-03-15 09:04:50 x10' live.txt
  track_written() { compgen -G 'VELT090[45].315' >/dev/null; }
  wait_for 20 track_written || fail "$name: no track file: $(cat live.txt)"
  TRACK=$(compgen -G 'VELT090[45].315' | head -1)
  LOG=LOG_${TRACK#VELT} FIXES=FIX_${TRACK#VELT}
  survey_done() { [ "$(grep '^...\*' "$LOG" | tail -1 | cut -c6-11)" \> 091610 ]; }
  wait_for 120 survey_done || fail "$name: the survey did not end: $(tail -2 "$LOG")"

  import -window root live.png
  read -r wx wy < <(whale_pixel live.png) || fail "$name: no range rings on the live plot"
  fix_whale_at "$wx" "$wy"
  # The fix file also keeps the health strip's changes (H): the fix is the F record.
  fixed() { grep -q '^.... F ' "$FIXES" 2>/dev/null; }
  wait_for 10 fixed || fail "$name: no live fix after the click at $wx,$wy: $(tail -3 live.txt)"
  fix=$(grep -m1 '^.... F ' "$FIXES")
  live_lat=$(echo "${fix:39:9}" | tr -d ' ') live_lon=$(echo "${fix:48:10}" | tr -d ' ')
  stop_program

  # The replay of the recorded files, and a fix at the live fix's point.
  write_config 1 2 10 5 10 30 300 GGA "$GGA_LAYOUT" 0 "F, 10.0" T
  cp "$WORK/BRONVELT2.INP" .
  "$BRONVELT" >replay.txt 2>&1 </dev/null &
  PROGRAM=$!
  E2E_PIDS+=($PROGRAM)
  type_answer "$REPLAY_TITLE" "$TRACK"
  type_answer "$REPLAY_TITLE" ""
  sleep 3
  import -window root replay.png
  read -r clat clon < <(replay_centre "$TRACK")
  read -r px py < <(pixel_of replay.png "$live_lat" "$live_lon" "$clat" "$clon") ||
    fail "$name: no range rings on the replayed plot"
  fix_whale_at "$px" "$py"
  replayed() { grep -q '^ WHALE FIX 2:' replay.txt; }
  wait_for 10 replayed || fail "$name: no fix in the replay after the click at $px,$py: $(tail -3 replay.txt)"
  read -r replay_lat replay_lon < <(report_position <replay.txt)
  stop_program

  # The offline tool on the same files, at the same point.
  offline=$("$BUILD_DIR/bronvelt-locate" "$TRACK" --from 0904 --to 0920 --near "$live_lat,$live_lon" \
    --depth 0-0 --swim 0 --array-depth 0 | tail -1)
  offline_lat=$(echo "$offline" | cut -d, -f3) offline_lon=$(echo "$offline" | cut -d, -f4)
  [ -n "$offline_lat" ] || fail "$name: no offline fix: $offline"

  local lr lo ro lw
  lr=$(apart "$live_lat" "$live_lon" "$replay_lat" "$replay_lon")
  lo=$(apart "$live_lat" "$live_lon" "$offline_lat" "$offline_lon")
  ro=$(apart "$replay_lat" "$replay_lon" "$offline_lat" "$offline_lon")
  lw=$(apart "$live_lat" "$live_lon" "$WHALE_LAT" "$WHALE_LON")
  echo "$name: live $live_lat $live_lon ($lw nm from the whale), replay $replay_lat $replay_lon," \
    "offline $offline_lat $offline_lon; live-replay $lr, live-offline $lo, replay-offline $ro nm"
  for d in "$lr" "$lo" "$ro"; do
    awk -v d="$d" -v t="$TOLERANCE_NM" 'BEGIN { exit !(d <= t) }' ||
      fail "$name: the fixes differ by $d nm, more than $TOLERANCE_NM"
  done
  cd "$WORK"
}

surveys=("$@")
[ ${#surveys[@]} -gt 0 ] || surveys=(hebrides antimeridian)
for survey in "${surveys[@]}"; do
  case $survey in
    hebrides) survey_once hebrides 57.5 -7.0 ;;
    antimeridian) survey_once antimeridian 57.5 179.85 ;;
    *) fail "no survey '$survey' (hebrides, antimeridian)" ;;
  esac
done
echo "live, replay and offline fixes (${surveys[*]}): all checks passed"
