#!/usr/bin/env bash
# bronvelt-locate on the recorded survey (tests/survey/fixtures): the real
# program with the device simulator, a still whale at the surface at 57.545 N
# 6.94 W, a turn of 60 degrees at 09:15. Told that the whale is still and at
# the surface (--depth 0-0 --swim 0 --array-depth 0), through the turn the
# fix lies by the whale, inside its own ellipse, RESOLVED; on the straight leg
# alone the two sides cannot be told apart. With the default priors (a whale
# anywhere from 0 to 1000 m, swimming) the region is wider and still holds
# it. Then bad arguments and files, each with its message and status.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$(cd "$(dirname "$0")/../.." && pwd)/build}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
LOCATE=$BUILD_DIR/bronvelt-locate
WORK=$(mktemp -d /tmp/bronvelt-locate-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cp "$SOURCE_DIR"/tests/survey/fixtures/{VELT0904.315,LOG_0904.315,BRONVELT2.INP} "$WORK/"
cd "$WORK"
fail() { echo "FAIL: $*" >&2; exit 1; }

HEADER=time,n,lat,lon,range_nm,bearing_deg,rms_deg,major_nm,minor_nm,orient_deg,verdict,mirror_lat,mirror_lon,mirror_rms_deg,depth_m,depth_lo_m,depth_hi_m,poor_fit,stale
STILL=(--depth 0-0 --swim 0 --array-depth 0)
WHALE_LAT=57.545 WHALE_LON=-6.94

# Distance of a row's fix from the whale in nautical miles, and the row's
# verdict and major semi-axis.
check_row() { # row, verdict wanted, largest miss in miles
  awk -F, -v lat="$WHALE_LAT" -v lon="$WHALE_LON" -v want="$2" -v most="$3" '{
    dlat = ($3 - lat) * 60; dlon = ($4 - lon) * 60 * cos(lat * 3.14159265 / 180)
    miss = sqrt(dlat * dlat + dlon * dlon)
    if ($11 != want) { print "verdict " $11 ", want " want; exit 1 }
    if (miss > most) { print "fix " $3 "," $4 " is " miss " miles from the whale, more than " most; exit 1 }
    if (miss > $8) { print "the whale lies beyond the major semi-axis: miss " miss ", major " $8; exit 1 }
    printf "%.3f nm from the whale, major %s nm, n %s\n", miss, $8, $2 }' <<<"$1"
}

# Through the turn: every bearing of the run.
out=$("$LOCATE" VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 "${STILL[@]}" 2>err.txt) || fail "exit $?: $(cat err.txt)"
[ "$(sed -n 1p <<<"$out")" = "$HEADER" ] || fail "header: $(sed -n 1p <<<"$out")"
[ "$(wc -l <<<"$out")" -eq 2 ] || fail "want one row: $out"
row=$(sed -n 2p <<<"$out")
[[ $row == 2026-03-15T09:2*,* ]] || fail "time of the last bearing: $row"
r1=$(check_row "$row" RESOLVED 0.1) || fail "through the turn: $r1 ($row)"
# 41 bearings, of which the operator's typed 60 degrees points elsewhere.
n=$(cut -d, -f2 <<<"$row")
[ "$n" -ge 30 ] && [ "$n" -le 40 ] || fail "bearings used: $n"
# Range and bearing from the ship at the last bearing (09:24:50, 57.5128 N 6.9154 W).
awk -F, '{ exit !($5 > 2.0 && $5 < 2.3 && $6 > 330 && $6 < 345) }' <<<"$row" || fail "range and bearing: $row"

[ "$(cut -d, -f15-19 <<<"$row")" = "0,0,0,0,0" ] || fail "a still whale at the surface: depth 0, no POOR FIT, none stale: $row"
# The default priors: the whale may be deep and swimming; the region grows
# to say so and still holds the whale.
row=$("$LOCATE" VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 2>err.txt | sed -n 2p)
r1=$(check_row "$row" RESOLVED 0.4) || fail "through the turn, default priors: $r1 ($row)"
awk -F, '{ exit !($16 <= 100 && $17 >= 300) }' <<<"$row" || fail "the depth range must stay wide: $row"

# The straight leg alone (from 09:06: the first minute's bearings were taken
# while the array was still swinging onto the new course, which tells the
# sides apart), the whale fine on the bow: both sides fit, and the range is
# poorly known (a long ellipse along the line of sight).
row=$("$LOCATE" VELT0904.315 --from 0906 --to 0914 --near 57.546,-6.938 "${STILL[@]}" 2>err.txt | sed -n 2p)
r2=$(check_row "$row" AMBIGUOUS 1.0) || fail "straight leg: $r2 ($row)"
[ -n "$(cut -d, -f12 <<<"$row")" ] || fail "no mirror solution on the straight leg: $row"

# (A click 0.4 miles off, at 57.54 N 6.95 W, also takes in that typed bearing.)

# Two points in one run; one where no bearing passes gives NO_FIX with its
# reason, and the run still succeeds.
out=$("$LOCATE" VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --near 57.40,-7.30 2>err.txt) ||
  fail "two points: exit $?"
[ "$(wc -l <<<"$out")" -eq 3 ] || fail "two points: $out"
[[ $(sed -n 3p <<<"$out") =~ ^[^,]*,[0-9]+,,,,,,,,,NO_FIX,,,,,,,,0$ ]] || fail "far point: $(sed -n 3p <<<"$out")"
grep -q "no fix near 57.400000,-7.300000: fewer than 3 bearings" err.txt || fail "no reason given: $(cat err.txt)"

# A window past midnight holds none of these bearings.
out=$("$LOCATE" VELT0904.315 --from 2300 --to 0100 --near 57.546,-6.938 2>err.txt) || fail "empty window: exit $?"
grep -q "no bearing records" err.txt || fail "empty window not reported: $(cat err.txt)"
[[ $(sed -n 2p <<<"$out") == ,0,,,,,,,,,NO_FIX,,,,,,,,0 ]] || fail "empty window row: $(sed -n 2p <<<"$out")"

# The tow distance moves the origins: with --tow 0 the fix moves, and the
# tow of BRONVELT2.INP is the one used when --tow is not given.
t300=$("$LOCATE" VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --tow 300 2>/dev/null | sed -n 2p)
t0=$("$LOCATE" VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --tow 0 2>/dev/null | sed -n 2p)
default=$("$LOCATE" VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 2>/dev/null | sed -n 2p)
[ "$t300" = "$default" ] || fail "--tow 300 and line 7 (300 m) differ: $t300 / $default"
[ "$t0" != "$t300" ] || fail "--tow 0 changed nothing"

# --nmea: each fitted row is followed by the target sentence the live program
# sends the bridge, read here by an NMEA decoder of its own (pynmea2, Debian's
# python3-nmea2); a NO_FIX row has none. The position is the row's to the
# sentence's resolution (a ten-thousandth of a minute), the time the row's.
out=$("$LOCATE" VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --near 57.40,-7.30 --nmea 2>err.txt) ||
  fail "--nmea: exit $?: $(cat err.txt)"
[ "$(wc -l <<<"$out")" -eq 4 ] || fail "--nmea: want header, row, sentence, NO_FIX row: $out"
[[ $(sed -n 4p <<<"$out") == *,NO_FIX,,,,,,,,0 ]] || fail "--nmea: a sentence for the NO_FIX point? $out"
decode() { # CSV row, sentence line, talker, UTC time hh:mm:ss
  /usr/bin/python3 - "$@" <<'PY'
import sys, pynmea2
row, line, talker, hms = sys.argv[1].split(","), sys.argv[2], sys.argv[3], sys.argv[4]
assert line.endswith("\r"), "the sentence must end in CR LF: %r" % line
m = pynmea2.parse(line.strip(), check=True)
assert m.sentence_type == "TLL" and m.talker == talker, (m.talker, m.sentence_type)
assert m.target_number == 1 and m.target_name == "WHALE 1", (m.target_number, m.target_name)
assert m.target_status == "T" and m.reference == "", (m.target_status, m.reference)
lat = (int(m.lat[:2]) + float(m.lat[2:]) / 60) * (1 if m.lat_dir == "N" else -1)
lon = (int(m.lon[:3]) + float(m.lon[3:]) / 60) * (1 if m.lon_dir == "E" else -1)
tolerance = 0.5e-4 / 60 + 0.5e-6  # the sentence's rounding and the row's
assert abs(lat - float(row[2])) <= tolerance and abs(lon - float(row[3])) <= tolerance, (lat, lon, row)
assert m.timestamp.strftime("%H:%M:%S") == hms, (m.timestamp, hms)
print("sentence %s at %.6f,%.6f" % (line.strip(), lat, lon))
PY
}
row=$(sed -n 2p <<<"$out")
decode "$row" "$(sed -n 3p <<<"$out")" II "${row:11:8}" || fail "--nmea sentence: $out"
plain=$("$LOCATE" VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --near 57.40,-7.30 2>/dev/null)
[ "$(grep -v '^\$' <<<"$out")" = "$plain" ] || fail "--nmea changed the CSV rows: $out"
# A talker of one's own, and the recorded local time made UTC: a computer an
# hour ahead of UTC took the last bearing at 09:24:50, 08:24:50 UTC.
out=$("$LOCATE" VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --nmea --talker SD --utc-offset 1) ||
  fail "--talker --utc-offset: exit $?"
[[ $(sed -n 2p <<<"$out") == 2026-03-15T09:24:50,* ]] || fail "the row's time changed: $out"
decode "$(sed -n 2p <<<"$out")" "$(sed -n 3p <<<"$out")" SD 08:24:50 || fail "--talker, --utc-offset: $out"

# --associate: the run's bearings grouped as the live program groups them,
# nobody confirming. The whale heard through the turn is one candidate,
# RESOLVED by its own bearings, near the whale; its members are the recorded
# times of its bearings, in order, as many as the fit used, the first and
# last of them the row's first and last. The straight leg alone (--from
# 0906 --to 0914) leaves the side open. The operator's bearing typed at 60
# degrees (09:16:35) points elsewhere and is in no candidate.
ASSOCIATE_HEADER=whale,first,last,members,time,n,lat,lon,range_nm,bearing_deg,rms_deg,major_nm,minor_nm,orient_deg,verdict,mirror_lat,mirror_lon,mirror_rms_deg
out=$("$LOCATE" VELT0904.315 --associate 2>err.txt) || fail "--associate: exit $?: $(cat err.txt)"
[ "$(sed -n 1p <<<"$out")" = "$ASSOCIATE_HEADER" ] || fail "--associate header: $(sed -n 1p <<<"$out")"
[ "$(wc -l <<<"$out")" -eq 2 ] || fail "--associate: want one candidate: $out"
row=$(sed -n 2p <<<"$out")
awk -F, '{
    n = split($4, m, " "); if ($1 != 1 || n != $6 || n < 30) { print "whale " $1 ", " n " members, n " $6; exit 1 }
    for (i = 2; i <= n; i++) if (m[i] <= m[i - 1]) { print "members out of order at " m[i]; exit 1 }
    gsub(/[-:T]/, "", $2); gsub(/[-:T]/, "", $3)
    if (substr($2, 9) != m[1] || substr($3, 9) != m[n] || $5 != substr($3, 1, 4) "-" substr($3, 5, 2) "-" substr($3, 7, 2) "T" substr(m[n], 1, 2) ":" substr(m[n], 3, 2) ":" substr(m[n], 5, 2)) {
      print "first " $2 ", last " $3 ", time " $5 " against the members"; exit 1 }
    if ($4 ~ /091635/) { print "the typed bearing is a member"; exit 1 } }' <<<"$row" ||
  fail "--associate row: $row"
r3=$(check_row "$(cut -d, -f5- <<<"$row")" RESOLVED 0.4) || fail "--associate: $r3 ($row)"
row=$("$LOCATE" VELT0904.315 --associate --from 0906 --to 0914 2>err.txt | sed -n 2p)
[[ $(cut -d, -f15 <<<"$row") == AMBIGUOUS ]] || fail "--associate on the straight leg: $row"
# The grouping's settings, as a live run's bronvelt.conf may have set them:
# a group needs more bearings than the whale gave, or a window too short to
# hold five of its bearings, and there is no candidate.
for opts in "--propose-at 1000" "--window 1"; do
  # shellcheck disable=SC2086
  out=$("$LOCATE" VELT0904.315 --associate $opts 2>err.txt) || fail "--associate $opts: exit $?: $(cat err.txt)"
  [ "$out" = "$ASSOCIATE_HEADER" ] || fail "--associate $opts: want no candidate: $out"
done

[[ $("$LOCATE" --version) =~ ^bronvelt-locate\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version: $("$LOCATE" --version)"
"$LOCATE" --help >help.txt || fail "--help: exit $?"
grep -q "^Usage: bronvelt-locate FILE" help.txt || fail "--help"

# Bad arguments and files: status and the message naming what is wrong.
cases=(
  "2|no track file given|--from 0904 --to 0925 --near 57.546,-6.938"
  "2|--from is missing|VELT0904.315 --to 0925 --near 57.546,-6.938"
  "2|--near is missing|VELT0904.315 --from 0904 --to 0925"
  "2|--from wants a time of day HHMM (0000 to 2359), not '0960'|VELT0904.315 --from 0960 --to 0925 --near 57.546,-6.938"
  "2|--to wants a time of day HHMM (0000 to 2359), not 'noon'|VELT0904.315 --from 0904 --to noon --near 57.546,-6.938"
  "2|--near wants LAT,LON in decimal degrees, not '57.54'|VELT0904.315 --from 0904 --to 0925 --near 57.54"
  "2|--near: latitude must be within 90|VELT0904.315 --from 0904 --to 0925 --near 95,-6.95"
  "2|--tow wants a distance in metres, 0 or more, not '-5'|VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --tow -5"
  "2|--sigma wants a number of degrees above 0, not '0'|VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --sigma 0"
  "2|--sigma wants a value|VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --sigma"
  "2|--talker wants two capital letters, not 'Sd'|VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --nmea --talker Sd"
  "2|--utc-offset wants hours from -14 to 14, not '15'|VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --nmea --utc-offset 15"
  "2|--depth wants MIN-MAX in metres, 0 <= MIN <= MAX <= 3000, not '800-300'|VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --depth 800-300"
  "2|--swim wants a speed in m/s from 0 to 10, not 'fast'|VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --swim fast"
  "2|--array-depth wants a depth in metres from 0 to 1000, not '-1'|VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --array-depth -1"
  "2|--talker goes with --nmea|VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --talker SD"
  "2|unknown option '--capture'|VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --capture 1"
  "2|--associate finds the whales itself: no --near|VELT0904.315 --associate --near 57.546,-6.938"
  "2|--associate writes no sentences: no --nmea|VELT0904.315 --associate --nmea"
  "2|--from and --to go together|VELT0904.315 --associate --from 0904"
  "2|--propose-at wants a whole number of bearings from 3 to 1000, not '2'|VELT0904.315 --associate --propose-at 2"
  "2|--window wants minutes above 0, at most 1440, not '0'|VELT0904.315 --associate --window 0"
  "2|--window goes with --associate|VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 --window 30"
  "1|cannot open NOSUCH.315|NOSUCH.315 --associate"
  "2|one track file only, not also 'LOG_0904.315'|VELT0904.315 LOG_0904.315 --from 0904 --to 0925 --near 57.546,-6.938"
  "1|cannot open NOSUCH.315|NOSUCH.315 --from 0904 --to 0925 --near 57.546,-6.938"
)
for c in "${cases[@]}"; do
  IFS='|' read -r want message args <<<"$c"
  status=0
  # shellcheck disable=SC2086
  "$LOCATE" $args >out.txt 2>err.txt || status=$?
  [ "$status" = "$want" ] || fail "'$args': exit $status, want $want"
  grep -qF "bronvelt-locate: $message" err.txt || fail "'$args': message '$(cat err.txt)', want '$message'"
  [ ! -s out.txt ] || fail "'$args': output on a failure: $(cat out.txt)"
done

# A BRONVELT2.INP without a readable line 7 is not silently replaced by 300 m.
printf '1\n2\n10\n1\n10\n30\nthree hundred\n' >BRONVELT2.INP
status=0
"$LOCATE" VELT0904.315 --from 0904 --to 0925 --near 57.546,-6.938 >out.txt 2>err.txt || status=$?
[ "$status" = 1 ] && grep -q "cannot read the tow distance (line 7) of BRONVELT2.INP" err.txt ||
  fail "unreadable line 7: exit $status, $(cat err.txt)"

echo "locate: through the turn $r1; straight leg $r2; candidate $r3"
