#!/usr/bin/env bash
# The device simulator's sea, read from its truth file (batch mode): the
# hydrophones follow the wake round a turn rather than staying astern, the
# bearing is the cone angle to a whale at depth in three dimensions, clutter
# comes at the share asked, and bad options are refused with a message.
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

# 4. What is refused, with a message on standard error and a failing status.
for args in "--batch x" "--batch x --duration 10 --gps y" "--clutter 1 --bearing y" \
  "--whale 57,-7,dive=3 --bearing y" "--clock 2026-13 --batch x --duration 5"; do
  mkdir -p x
  if "$DEVSIM" $args >out 2>err; then fail "devsim $args succeeded"; fi
  grep -q '^devsim: ' err || fail "devsim $args: no message: $(cat err)"
done
echo "devsim's sea: all checks passed"
