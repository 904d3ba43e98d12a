#!/usr/bin/env bash
# The device simulator's sea, read from its truth file (batch mode): the
# hydrophones follow the wake round a turn rather than staying astern, the
# bearing is the cone angle to a whale at depth in three dimensions, clutter
# comes at the share asked (also when the whales call in windows), a zigzag
# turns where and as far as asked, random calls come at random times, and
# bad options are refused with a message.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$(cd "$(dirname "$0")/../.." && pwd)/build}
DEVSIM=$BUILD_DIR/devsim
WORK=$(mktemp -d /tmp/bronvelt-devsim-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The truth line of the bearing sent at `seconds`.
truth_at() { awk -F, -v s="$2" '$1 == s".000"' "$1"; }

# 1. The wake: north at 10 knots, 90 degrees to starboard at once after 600 s.
# 30 s after the turn the ship has run 0.083 nm of the 0.162 nm tow past the
# corner: the hydrophones are still on the northward leg, on the start's
# meridian, and the array points north; 120 s after, they are on the new leg.
mkdir wake
"$DEVSIM" --batch wake --duration 900 --start 57.5,-7.0 --course 0 --speed 10 --turn 600,90 \
  --whale 57.52,-6.95 --bearing-every 30 --truth wake.csv
line=$(truth_at wake.csv 630)
IFS=, read -r _ _ _ _ _ _ plat plon axis _ _ <<<"$line"
awk -v lon="$plon" -v axis="$axis" 'BEGIN { exit !(lon + 7.0 < 1e-6 && lon + 7.0 > -1e-6 && axis == 0) }' ||
  fail "30 s after the turn the hydrophones left the wake: $line"
line=$(truth_at wake.csv 720)
IFS=, read -r _ _ _ _ _ _ plat plon axis _ _ <<<"$line"
awk -v lon="$plon" -v axis="$axis" 'BEGIN { exit !(lon > -7.0 + 1e-4 && axis == 90) }' ||
  fail "120 s after the turn the hydrophones are not on the new leg: $line"
[ -s wake/VELT0900.315 ] && [ -s wake/LOG_0900.315 ] && [ -s wake/BAK_0900.315 ] || fail "batch files missing: $(ls wake)"
cmp -s wake/VELT0900.315 wake/BAK_0900.315 || fail "the backup differs from the track file"
[ "$(grep -c '^...D' wake/VELT0900.315)" -eq 30 ] || fail "not 30 bearing records: $(grep -c '^...D' wake/VELT0900.315)"
[ "$(grep -c '^...\*' wake/LOG_0900.315)" -eq 91 ] || fail "not 91 stored fixes in the log"

# 2. Depth: a whale 500 m below the array, ahead of a ship steaming north.
# The cone angle is the angle of the straight line to it from the level axis:
# atan(500 m / the horizontal range), within 0.05 degree (the earth's
# curvature over a few kilometres tilts the line by less).
mkdir deep
"$DEVSIM" --batch deep --duration 600 --start 57.5,-7.0 --course 0 --speed 5 \
  --whale 57.55,-7.0,depth=510 --array-depth 10 --bearing-every 60 --truth deep.csv
awk -F, 'NR > 1 {
    r = atan2(0, -1) / 180
    dn = ($4 - $7) * 60 * 1852; de = ($5 - $8) * 60 * 1852 * cos($7 * r)
    want = atan2($6 - 10, sqrt(dn * dn + de * de)) / r
    if (($10 - want) ^ 2 > 0.05 ^ 2) { printf "cone %s, want %.3f at %s s\n", $10, want, $1; bad = 1 } }
  END { exit bad }' deep.csv || fail "cone angles to the deep whale"

# 3. Clutter at a share of 0.3, with two whales calling every 20 and 30 s.
mkdir clutter
"$DEVSIM" --batch clutter --duration 7200 --whale 57.52,-6.95 --whale 57.48,-6.9,every=30 \
  --bearing-every 20 --clutter 0.3 --seed 5 --truth clutter.csv
awk -F, 'NR > 1 { n++; if ($3 == 0) c++; else w[$3]++ }
  END { share = c / n; printf "clutter %d of %d (%.3f), whale 1 %d, whale 2 %d\n", c, n, share, w[1], w[2]
        exit !(share > 0.25 && share < 0.35 && w[1] == 360 && w[2] == 240) }' clutter.csv ||
  fail "the clutter's share or the whales' calls"

# 4. A zigzag of 30-minute legs turning 60 to 120 degrees, to port and
# starboard in turn, at 9 knots; two whales calling at random times in
# windows, every 60 and 90 s on average; a tenth of the bearings clutter.
# The course of the log's stored fixes changes only at the half hours; a
# whale's gaps spread (their spread near their mean, as a Poisson process's
# does) and average near its every=.
mkdir zigzag
"$DEVSIM" --batch zigzag --duration 7200 --speed 9 --zigzag 30,60-120 --turn-rate 1 --random-calls \
  --whale 57.52,-6.9,from=600,to=4200,every=60 --whale 57.45,-6.8,from=1200,to=6000,every=90 \
  --clutter 0.1 --seed 7 --truth zigzag.csv
# Each turn: a run of course changes (the ship turns a degree a second);
# its start time and its whole change are checked.
awk '/^...\*/ { t = substr($0, 6, 2) * 3600 + substr($0, 8, 2) * 60 + substr($0, 10, 2) - 9 * 3600; course = $5 + 0
    if (n++ && course != last) {
      if (t - changed > 30) { k++; at[k] = t; from[k] = last }
      to[k] = course; changed = t }
    last = course }
  END { for (i = 1; i <= k; i++) { turn = (to[i] - from[i] + 540) % 360 - 180
      printf "turn %d at %d s by %d\n", i, at[i], turn
      if (at[i] % 1800 > 20 || (turn < 60 && turn > -60) || turn > 120 || turn < -120 || turn * side > 0) bad = 1
      side = turn }
    exit bad || k != 3 }' zigzag/LOG_0900.315 || fail "the zigzag's turns"
awk -F, 'NR > 1 { n++; if ($3 == 0) { c++; next }
    w = $3; if (seen[w]) { g = $1 - prev[w]; k[w]++; s[w] += g; q[w] += g * g }; seen[w] = 1; prev[w] = $1 }
  END { share = c / n; printf "clutter %.3f", share; bad = share < 0.05 || share > 0.16
    for (w = 1; w <= 2; w++) { m = s[w] / k[w]; sd = sqrt(q[w] / k[w] - m * m); printf ", whale %d gaps %.0f +- %.0f s", w, m, sd
      want = w == 1 ? 60 : 90; if (m < 0.7 * want || m > 1.3 * want || sd < 0.5 * m) bad = 1 }
    print ""; exit bad }' zigzag.csv || fail "random calls or the clutter's share in windows"

# 5. What is refused, with a message on standard error and a failing status.
for args in "--batch x" "--batch x --duration 10 --gps y" "--clutter 1 --bearing y" \
  "--whale 57,-7,dive=3 --bearing y" "--clock 2026-13 --batch x --duration 5" \
  "--zigzag 30 --bearing y" "--zigzag 30,120-60 --bearing y" "--zigzag 30,60-120 --waypoint 57,-7 --bearing y"; do
  mkdir -p x
  if "$DEVSIM" $args >out 2>err; then fail "devsim $args succeeded"; fi
  grep -q '^devsim: ' err || fail "devsim $args: no message: $(cat err)"
done
echo "devsim's sea: all checks passed"
