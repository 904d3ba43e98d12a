#!/usr/bin/env bash
# bronvelt-export on the recorded survey (tests/survey/fixtures), read back
# with GDAL's own ogrinfo: every record once, in its layer, at its recorded
# position to 1e-4 degrees, with its time; the fixes of the log file; bearing
# lines from the hydrophones to where a great circle puts their ends (checked
# with GeodSolve on a sphere of 21600 nautical miles round); the whale fixes
# of the FIX_ file and their error ellipses; the other formats;
# an existing output kept; bad arguments and outputs that cannot be written.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$(cd "$(dirname "$0")/../.." && pwd)/build}
SOURCE_DIR=${SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
EXPORT=$BUILD_DIR/bronvelt-export
WORK=$(mktemp -d /tmp/bronvelt-export-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cp "$SOURCE_DIR"/tests/survey/fixtures/{VELT0904.315,LOG_0904.315,FIX_0904.315,BRONVELT2.INP} "$WORK/"
cd "$WORK"
fail() { echo "FAIL: $*" >&2; exit 1; }
TRACK=VELT0904.315

# The features of a layer, one line each: the fields named, then the
# geometry's coordinates ("x y" pairs), tab-separated.
features() { # file layer field...
  local file=$1 layer=$2
  shift 2
  ogrinfo -q -al "$file" "$layer" | awk -v want="$*" '
    BEGIN { n = split(want, names, " ") }
    /^OGRFeature/ { if (started) flush(); started = 1; delete v; geom = "" }
    match($0, /^  ([a-z_]+) \([A-Za-z]+\) = /) { name = $1; v[name] = substr($0, RLENGTH + 1) }
    /^  (POINT|LINESTRING|MULTILINESTRING|POLYGON)/ { geom = $0; gsub(/^  [A-Z]+ \(+|\)+$/, "", geom); gsub(/,/, "\t", geom) }
    function flush(  i, out) { out = ""; for (i = 1; i <= n; i++) out = out v[names[i]] "\t"; print out geom }
    END { if (started) flush() }'
}

"$EXPORT" $TRACK -o survey.gpkg 2>err.txt || fail "export: exit $?: $(cat err.txt)"
[ ! -s err.txt ] || fail "warnings on a clean survey: $(cat err.txt)"

# --- Every record of the track file once: bearings (two lines each), marks, events.
features survey.gpkg events line code effort time text >events.txt
features survey.gpkg marks line bearing distance >marks.txt
features survey.gpkg bearings line side bearing relative true >bearings.txt
records=$(wc -l <$TRACK)
{ cut -f1 events.txt; cut -f1 marks.txt; awk -F'\t' '$2 == 1 { print $1 }' bearings.txt; } | sort -n >lines.txt
seq 1 "$records" | cmp -s - lines.txt || fail "records not each once: $(seq 1 "$records" | diff - lines.txt | head)"
[ "$(awk -F'\t' '$2 == 2' bearings.txt | wc -l)" -eq "$(grep -c '^...D' $TRACK)" ] || fail "second lines of the bearings"

# Events at the recorded position, with their code, effort mark, time and text.
awk -F'\t' 'NR == FNR { rec[FNR] = $0; next }
  { r = rec[$1]; split($6, xy, " ")
    lat = substr(r, 20, 9) + 0; lon = substr(r, 29, 10) + 0
    if ((xy[1] - lon)^2 > 1e-8 || (xy[2] - lat)^2 > 1e-8) { print "line " $1 ": at " $6 ", recorded " lat " " lon; bad = 1 }
    if ($2 != substr(r, 4, 1)) { print "line " $1 ": code " $2; bad = 1 }
    if ($3 != (substr(r, 5, 1) == "." ? 1 : 0)) { print "line " $1 ": effort " $3; bad = 1 }
    t = sprintf("20%s/%s/%s %s:%s:%s", substr(r, 17, 2), substr(r, 13, 2), substr(r, 15, 2), substr(r, 6, 2), substr(r, 8, 2), substr(r, 10, 2))
    if ($4 != t) { print "line " $1 ": time " $4 ", want " t; bad = 1 }
    text = substr(r, 40); sub(/ +$/, "", text)
    if ($5 != text) { print "line " $1 ": text \"" $5 "\", want \"" text "\""; bad = 1 }
  } END { exit bad }' $TRACK events.txt >diff.txt || fail "events: $(head diff.txt)"
grep -qP '^10\tC\t1\t2026/03/15 09:06:49\tWHALE BLOWS AHEAD\t-6.9934 57.5036$' events.txt || fail "the comment: $(grep -P '^10\t' events.txt)"

# Marks at the point the operator marked: degrees and minutes of the record.
[ "$(wc -l <marks.txt)" -eq 2 ] || fail "marks: $(cat marks.txt)"
awk -F'\t' 'NR == FNR { rec[FNR] = $0; next }
  { r = substr(rec[$1], 40); split($4, xy, " ")
    lat = substr(r, 1, 5) + substr(r, 6, 5) / 60; lon = -(substr(r, 11, 5) + substr(r, 16, 5) / 60)
    if ((xy[1] - lon)^2 > 1e-8 || (xy[2] - lat)^2 > 1e-8) { print "line " $1 ": at " $4 ", marked " lat " " lon; bad = 1 }
    if ($2 != substr(r, 21, 5) + 0 || $3 != substr(r, 26, 5) + 0) { print "line " $1 ": bearing, distance " $2 ", " $3; bad = 1 }
  } END { exit bad }' $TRACK marks.txt >diff.txt || fail "marks: $(cat diff.txt)"

# --- Fixes: the log file's positions, course and speed.
features survey.gpkg fixes time course speed >fixes.txt
[ "$(wc -l <fixes.txt)" -eq "$(wc -l <LOG_0904.315)" ] || fail "fixes: $(wc -l <fixes.txt)"
paste LOG_0904.315 fixes.txt | awk -F'\t' '
  { r = $1; split($5, xy, " "); lat = substr(r, 20, 9) + 0; lon = substr(r, 29, 10) + 0
    if ((xy[1] - lon)^2 > 1e-8 || (xy[2] - lat)^2 > 1e-8) { print NR ": at " $5 ", logged " lat " " lon; bad = 1 }
    if (substr(r, 4, 1) == "*" && ($3 != substr(r, 55, 5) + 0 || $4 != substr(r, 60, 5) + 0)) { print NR ": course " $3 " speed " $4; bad = 1 }
  } END { exit bad }' >diff.txt || fail "fixes: $(head diff.txt)"

# --- The track: one run through every fix, in order.
features survey.gpkg track run fixes start end >track.txt
[ "$(wc -l <track.txt)" -eq 1 ] || fail "track runs: $(cut -f1-4 track.txt)"
IFS=$'\t' read -r run n start end first rest <track.txt
[ "$n" -eq "$(wc -l <LOG_0904.315)" ] && [ "$start" = "2026/03/15 09:04:56" ] && [ "$end" = "2026/03/15 09:25:00" ] ||
  fail "track: $n fixes, $start to $end"
[ "$first" = "-6.9996 57.5002" ] || fail "track starts at $first"

# --- Bearing lines: 10 nautical miles from their origin along their true
# bearing, on the sphere; the pair symmetric about the axis by the relative
# bearing; origins some 300 m (line 7) back along the track from the ship.
R=$(awk 'BEGIN { printf "%.12f", 21600 / (8 * atan2(1, 1)) }')
awk -F'\t' '{ split($6, o, " "); print o[2], o[1], $5, 10 }' bearings.txt | GeodSolve -e "$R" 0 -p 9 >ends.txt
paste bearings.txt ends.txt | awk -F'\t' '
  { split($7, e, " "); split($8, g, " ")
    if ((e[1] - g[2])^2 > 1e-8 || (e[2] - g[1])^2 > 1e-8) { print "line " $1 " side " $2 ": end " $7 ", great circle " g[2] " " g[1]; bad = 1 } }
  END { exit bad }' >diff.txt || fail "bearing ends: $(head -3 diff.txt)"
awk -F'\t' '$2 == 1 { t1[$1] = $5; rel[$1] = $4 } $2 == 2 { d = $5 - t1[$1] - 2 * rel[$1]; d -= 360 * int(d / 360); if (d < 0) d += 360
  if (d > 1e-6 && d < 360 - 1e-6) { print "line " $1 ": " t1[$1] " and " $5 " are not the axis -+ " rel[$1]; bad = 1 } } END { exit bad }' \
  bearings.txt >diff.txt || fail "bearing pairs: $(head -3 diff.txt)"
awk -F'\t' 'NR == FNR { rec[FNR] = $0; next } $2 == 1 {
    r = rec[$1]; lat = substr(r, 20, 9) + 0; lon = substr(r, 29, 10) + 0; split($6, o, " ")
    dn = (o[2] - lat) * 60; de = (o[1] - lon) * 60 * cos(lat * atan2(1, 1) / 45); d = sqrt(dn * dn + de * de)
    if (d < 0.08 || d > 0.21) { print "line " $1 ": origin " d " nm from the recorded position"; bad = 1 } }
  END { exit bad }' $TRACK bearings.txt >diff.txt || fail "origins: $(head -3 diff.txt)"

# --- Whale fixes: each F record of the fix file once (other codes passed
# over), at its position, with its fields.
WHALE_FIELDS="line fix time verdict rms_deg bearings_used range_nm bearing_deg major_nm minor_nm orient_deg mirror_lat mirror_lon mirror_rms_deg"
check_whale_fixes() { # export, its fix file
  local gpkg=$1 fixes=$2
  features "$gpkg" whale_fixes $WHALE_FIELDS >whale.txt
  [ "$(cut -f1 whale.txt | tr '\n' ' ')" = "$(grep -n '^.....F' "$fixes" | cut -d: -f1 | tr '\n' ' ')" ] ||
    fail "$fixes: whale fixes are not the F records: $(cut -f1-4 whale.txt)"
  awk -F'\t' 'NR == FNR { rec[FNR] = $0; next }
    function col(a, b) { return substr(r, a, b - a + 1) }
    function trim(s) { gsub(/^ +| +$/, "", s); return s }
    { r = rec[$1]; split($15, xy, " ")
      t = sprintf("20%s/%s/%s %s:%s:%s", col(19, 20), col(15, 16), col(17, 18), col(8, 9), col(10, 11), col(12, 13))
      want = col(1, 4) + 0 "|" t "|" trim(col(101, 110)) "|" col(75, 80) + 0 "|" col(71, 74) + 0 "|" col(59, 65) + 0 "|" \
        col(66, 70) + 0 "|" col(81, 87) + 0 "|" col(88, 94) + 0 "|" col(95, 99) + 0
      if (trim(col(111, 135)) == "") want = want "|(null)|(null)|(null)"
      else want = want "|" col(111, 119) + 0 "|" col(120, 129) + 0 "|" col(130, 135) + 0
      got = $2 "|" $3 "|" $4; for (i = 5; i <= 14; i++) got = got "|" ($i == "(null)" ? $i : $i + 0)
      if (got != want) { print "line " $1 ": " got ", want " want; bad = 1 }
      if ((xy[1] - col(49, 58))^2 > 1e-8 || (xy[2] - col(40, 48))^2 > 1e-8) { print "line " $1 ": at " $15; bad = 1 }
    } END { exit bad }' "$fixes" whale.txt >diff.txt || fail "$fixes: whale fixes: $(head -3 diff.txt)"

  # Their 95 % ellipses: a closed ring of 72 vertices, the first the semi-major
  # axis away from the fix along the axis's direction (GeodSolve on the same
  # sphere: the two agree to about 1e-11 degrees, so 1e-8, a millimetre, leaves
  # room for rounding only), and every vertex on the ellipse laid off at the fix
  # (distance and direction from the fix give (u/a)^2 + (v/b)^2 = 1; the
  # great-circle routine's rounding reaches 4e-6, a wrong axis or direction
  # would be off by far more than the 1e-4 allowed).
  features "$gpkg" whale_fix_ellipses line fix verdict >ellipses.txt
  [ "$(cut -f1-3 ellipses.txt)" = "$(cut -f1,2,4 whale.txt)" ] || fail "ellipses: $(cut -f1-3 ellipses.txt)"
  awk -F'\t' '{ if (NF - 3 != 73 || $4 != $NF) { print "line " $1 ": " NF - 3 " points, " $4 " to " $NF; bad = 1 } }
    END { exit bad }' ellipses.txt >diff.txt || fail "ellipse rings: $(cat diff.txt)"
  paste whale.txt ellipses.txt | awk -F'\t' '{ split($15, xy, " "); print xy[2], xy[1], $11, $9 }' |
    GeodSolve -e "$R" 0 -p 12 >axis_ends.txt
  paste ellipses.txt axis_ends.txt | awk -F'\t' '{ split($4, v, " "); split($NF, g, " ")
      if ((v[1] - g[2])^2 > 1e-16 || (v[2] - g[1])^2 > 1e-16) { print "line " $1 ": first vertex " $4 ", axis end " g[2] " " g[1]; bad = 1 } }
    END { exit bad }' >diff.txt || fail "ellipse axis: $(cat diff.txt)"
  paste whale.txt ellipses.txt | awk -F'\t' '{ split($15, xy, " "); for (i = 19; i <= NF; i++) { split($i, v, " "); print xy[2], xy[1], v[2], v[1] } }' |
    GeodSolve -i -e "$R" 0 -p 12 >vertices.txt
  paste whale.txt ellipses.txt | awk -F'\t' 'NR == FNR { for (i = 19; i <= NF; i++) { a[++n] = $9; b[n] = $10; o[n] = $11; line[n] = $1 }; next }
    { k++; split($0, g, " "); r = atan2(0, -1) / 180; u = g[3] * cos((g[1] - o[k]) * r) / a[k]; v = g[3] * sin((g[1] - o[k]) * r) / b[k]
      if ((u * u + v * v - 1)^2 > 1e-8) { print "line " line[k] ": vertex " k " at " u * u + v * v " of the ellipse"; bad = 1 } }
    END { exit bad || k == 0 }' - vertices.txt >diff.txt || fail "ellipse vertices: $(head -3 diff.txt)"
}

# A fix made on the live program, the file as the program writes it
# (tests/survey/fixtures-whalefix: kept from a run of
# WHALE_FIX_KEEP=tests/survey/fixtures-whalefix bash tests/e2e/test_whale_fix.sh).
mkdir live
cp "$SOURCE_DIR"/tests/survey/fixtures-whalefix/* live/
"$EXPORT" live/VELT0905.315 -o live.gpkg 2>err.txt || fail "live run: exit $?: $(cat err.txt)"
[ ! -s err.txt ] || fail "warnings on the live run: $(cat err.txt)"
check_whale_fixes live.gpkg live/FIX_0905.315
# The recorded survey's fixes (made from its own bearings), among them one
# without a mirror solution, and an alarm record passed over without a word.
check_whale_fixes survey.gpkg FIX_0904.315
grep -q $'\t(null)\t(null)\t(null)\t' whale.txt && grep -q $'\tAMBIGUOUS\t' whale.txt || fail "fixture lacks a fix without mirror"
ogrinfo -so survey.gpkg whale_fixes | grep -q "local time, as recorded" || fail "whale fix layer description"

# --- Times in UTC with --utc-offset; a time window.
"$EXPORT" $TRACK -o utc.gpkg --utc-offset 1 --layer events 2>/dev/null || fail "--utc-offset"
[ "$(features utc.gpkg events line time | head -1 | cut -f2)" = "2026/03/15 08:04:56+00" ] || fail "UTC time: $(features utc.gpkg events line time | head -1)"
ogrinfo -so utc.gpkg events | grep -q "times are UTC: the recorded local time minus 1 hours" || fail "layer description of UTC"
ogrinfo -so survey.gpkg events | grep -q "local time, as recorded" || fail "layer description of local time"
[ "$(ogrinfo -so utc.gpkg | grep -c '^[0-9]*:')" -eq 1 ] || fail "--layer events wrote other layers"
"$EXPORT" $TRACK -o window.gpkg --from 0910 --to 0914 2>/dev/null || fail "--from --to"
features window.gpkg events time >w.txt
features window.gpkg bearings time >>w.txt
features window.gpkg whale_fixes time fix >wf.txt
[ "$(cut -f2 wf.txt)" = 1 ] || fail "whale fixes in 09:10-09:14: $(cat wf.txt)"
features window.gpkg whale_fix_ellipses time >>wf.txt
cut -f1 wf.txt >>w.txt
awk -F'\t' '{ split($1, t, " "); if (t[2] < "09:10:00" || t[2] > "09:14:59") { print $1; bad = 1 } } END { exit bad || NR == 0 }' w.txt ||
  fail "records outside 09:10-09:14: $(head -3 w.txt)"

# --- The other formats.
"$EXPORT" $TRACK -o survey.gpx 2>/dev/null || fail "GPX"
# Waypoints: the events, 2 marks, 3 whale fixes and the alarm.
[ "$(ogrinfo -so survey.gpx waypoints | awk '/Feature Count/ { print $3 }')" -eq "$(($(wc -l <events.txt) + 2 + 3 + 1))" ] || fail "GPX waypoints"
ogrinfo -q survey.gpx waypoints -where "name = 'whale fix 2'" | grep -q 'desc (String) = whale fix 2: RESOLVED, 11 bearings' &&
  ogrinfo -q survey.gpx waypoints -where "name = 'whale fix 2'" | grep -q 'POINT (-6.9377 57.5487)' ||
  fail "GPX whale fix: $(ogrinfo -q survey.gpx waypoints -where "name = 'whale fix 2'")"
[ "$(ogrinfo -so survey.gpx tracks | awk '/Feature Count/ { print $3 }')" -eq 1 ] || fail "GPX track"
"$EXPORT" $TRACK -o survey.kml 2>/dev/null || fail "KML"
[ "$(ogrinfo -so survey.kml bearings | awk '/Feature Count/ { print $3 }')" -eq "$(wc -l <bearings.txt)" ] || fail "KML bearings"
for layer in whale_fixes whale_fix_ellipses; do
  [ "$(ogrinfo -so survey.kml $layer | awk '/Feature Count/ { print $3 }')" -eq 3 ] || fail "KML $layer"
done
"$EXPORT" $TRACK -o survey.csv 2>/dev/null || fail "CSV"
for layer in track fixes bearings marks events whale_fixes whale_fix_ellipses; do [ -s survey_$layer.csv ] || fail "no survey_$layer.csv"; done
[ "$(sed -n 3p survey_whale_fixes.csv | cut -d, -f3-5,12-14)" = '2026-03-15T09:18:50,RESOLVED,1.28,,,' ] ||
  fail "CSV whale fix: $(sed -n 3p survey_whale_fixes.csv)"
[ "$(sed -n 2p survey_events.csv | cut -d, -f5)" = 2026-03-15T09:04:56 ] || fail "CSV time: $(sed -n 2p survey_events.csv)"
"$EXPORT" $TRACK -o marks.geojson --layer marks 2>/dev/null || fail "GeoJSON"
[ "$(ogrinfo -so marks.geojson | grep -c '^[0-9]*:')" -eq 1 ] && grep -q '"time": "2026-03-15T09:08:34"' marks.geojson ||
  fail "GeoJSON marks: $(cat marks.geojson)"

# --- An existing output is kept without --force, and replaced with it.
cp survey.gpkg before.gpkg
status=0
"$EXPORT" $TRACK -o survey.gpkg --layer marks 2>err.txt || status=$?
[ $status = 1 ] && grep -q "survey.gpkg exists: give --force to overwrite it" err.txt && cmp -s survey.gpkg before.gpkg ||
  fail "an existing output: exit $status, $(cat err.txt)"
"$EXPORT" $TRACK -o survey.gpkg --layer marks --force 2>/dev/null || fail "--force"
[ "$(ogrinfo -so survey.gpkg | grep -c '^[0-9]*:')" -eq 1 ] || fail "--force did not replace the file"

# --- A line that cannot be read: skipped, named, the rest exported.
sed '10s/57.5/57.x/' $TRACK >VELT1111.315
"$EXPORT" VELT1111.315 -o damaged.gpkg 2>err.txt || fail "damaged file: exit $?"
grep -q "warning: VELT1111.315, line 10: skipped" err.txt || fail "no warning: $(cat err.txt)"
[ "$(($(ogrinfo -so damaged.gpkg events | awk '/Feature Count/ { print $3 }') + 1))" -eq "$(wc -l <events.txt)" ] ||
  fail "damaged file: events"
# A whale fix that cannot be read: named by its line, the other fixes kept;
# the alarm record still passed over in silence.
# A line without a code in column 6 is no alarm to pass over either.
{ sed '2s/57.5487/57.x487/' FIX_0904.315; sed -n '1s/^\(....\) F/\1  /p' FIX_0904.315; } >FIX_1111.315
"$EXPORT" VELT1111.315 -o damaged_fixes.gpkg 2>err.txt || fail "damaged fix file: exit $?"
grep -q 'warning: FIX_1111.315, line 2: skipped: COLUMNS 40-48 ARE NOT A LATITUDE' err.txt &&
  grep -q 'warning: FIX_1111.315, line 5: skipped: column 6 holds no record code' err.txt ||
  fail "no warning for the fixes: $(cat err.txt)"
[ "$(grep -c FIX_ err.txt)" -eq 2 ] || fail "more than the damaged fixes warned of: $(cat err.txt)"
[ "$(features damaged_fixes.gpkg whale_fixes fix | cut -f1 | tr '\n' ' ')" = "1 3 " ] || fail "fixes kept from the damaged file"
# No fix file: no whale fix layers and no complaint, unless they are asked for.
cp $TRACK VELT2222.315
"$EXPORT" VELT2222.315 -o nofix.gpkg 2>err.txt || fail "no fix file: exit $?: $(cat err.txt)"
ogrinfo -so nofix.gpkg | grep -q whale_fix && fail "whale fix layers without a fix file"
ogrinfo -so nofix.gpkg | grep -q events || fail "no layers without a fix file"
grep -q FIX_ err.txt && fail "a complaint about the missing fix file: $(cat err.txt)"

# --- Bad arguments, files that cannot be read, outputs that cannot be written.
cases=(
  "2|no track file given|-o x.gpkg"
  "2|-o OUT is missing|$TRACK"
  "2|cannot tell the format of 'x.shp'|$TRACK -o x.shp"
  "2|--layer wants one of track, fixes, bearings, marks, events, whale_fixes, whale_fix_ellipses, fix_events, not 'ships'|$TRACK -o x.gpkg --layer ships"
  "2|GPX holds the track and waypoints only, not the layer 'bearings'|$TRACK -o x.gpx --layer bearings"
  "2|GPX holds the track and waypoints only, not the layer 'whale_fix_ellipses'|$TRACK -o x.gpx --layer whale_fix_ellipses"
  "1|no whale fix file FIX_2222.315 beside VELT2222.315 for the layer whale_fixes|VELT2222.315 -o x.gpkg --layer whale_fixes"
  "2|--utc-offset wants hours from -14 to 14, not '15'|$TRACK -o x.gpkg --utc-offset 15"
  "2|--from wants a time of day HHMM (0000 to 2359), not '2400'|$TRACK -o x.gpkg --from 2400"
  "2|--tow wants a distance in metres, 0 or more, not 'far'|$TRACK -o x.gpkg --tow far"
  "2|unknown option '--format'|$TRACK -o x.gpkg --format GPKG"
  "1|cannot open NOSUCH.315|NOSUCH.315 -o x.gpkg"
  "1|cannot read FIX_3333.315|VELT3333.315 -o x.gpkg"
  "1|cannot write $TRACK/x.gpkg|$TRACK -o $TRACK/x.gpkg"
  "1|cannot write nodir/x.csv: No such file or directory|$TRACK -o nodir/x.csv --layer track"
  "1|cannot read FIX_4444.315: not a regular file|VELT4444.315 -o x.gpkg"
  "1|cannot open VELT5555.315: not a regular file|VELT5555.315 -o x.gpkg"
)
cp $TRACK VELT3333.315
mkdir FIX_3333.315   # a fix file there that cannot be read
# Odd neighbours: a FIFO as the fix file would hold the reader for good, a
# link to /dev/zero would grow a line without end. Neither is read.
cp $TRACK VELT4444.315
mkfifo FIX_4444.315
ln -s /dev/zero VELT5555.315
for c in "${cases[@]}"; do
  IFS='|' read -r want message args <<<"$c"
  status=0
  # shellcheck disable=SC2086
  timeout 20 "$EXPORT" $args >out.txt 2>err.txt || status=$?
  [ "$status" = "$want" ] || fail "'$args': exit $status, want $want ($(cat err.txt))"
  grep -qF "bronvelt-export: $message" err.txt || fail "'$args': message '$(cat err.txt)', want '$message'"
  [ ! -e x.gpkg ] && [ ! -e x.gpx ] || fail "'$args': left an output behind"
done

# --- A fix the operator withdrew (W) and a wrong-side fix of an older file
# (OTHER_SIDE) are no whales; the withdrawal and a health change are events,
# and so are the candidate whales' records (a proposal is no fix).
mkdir withdrawn
cp VELT0904.315 LOG_0904.315 BRONVELT2.INP withdrawn/
{ cat FIX_0904.315
  echo '   1 W 092100 031526  57.5159   -6.9377'
  echo '   4 F 092550 031526  57.5125   -6.9136  57.5457   -6.9396   2.16 337.  37  1.23  0.099  0.031  12. OTHER_SIDE'
  echo '   1 H 092600 031526  57.5120   -6.9100 AMBER GPS POSITION 16 S OLD'
  echo '   4 P 092610 031526  57.5120   -6.9100  57.5457   -6.9396   2.16 337.   6  1.23  0.099  0.031  12. AMBIGUOUS   57.4722   -6.8580  1.93   12.    0.   40.      092100 092130 092200 092230 092300 092330'
  echo '   4 C 092700 031526  57.5120   -6.9100    5'
} >withdrawn/FIX_0904.315
"$EXPORT" withdrawn/VELT0904.315 -o withdrawn.gpkg 2>err.txt || fail "withdrawn fix: exit $?: $(cat err.txt)"
fixes_left=$(ogrinfo -q withdrawn.gpkg whale_fixes | awk '/fix \(Integer\)/ { printf "%s ", $4 }')
[ "$fixes_left" = "2 3 " ] || fail "whale fixes with one withdrawn and one on the wrong side: $fixes_left"
ogrinfo -q withdrawn.gpkg fix_events >ev.txt
grep -q 'text (String) = whale fix 1 withdrawn by the operator' ev.txt &&
  grep -q 'text (String) = AMBER GPS POSITION 16 S OLD' ev.txt || fail "withdrawal and health change as events: $(cat ev.txt)"
grep -q 'text (String) = candidate 4: 6 bearings, AMBIGUOUS, 6 bearing times recorded' ev.txt &&
  grep -q 'text (String) = candidate 4 confirmed as whale fix 5' ev.txt || fail "candidate records as events: $(cat ev.txt)"

[[ $("$EXPORT" --version) =~ ^bronvelt-export\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version"
"$EXPORT" --help >"$WORK/help.txt" || fail "--help: exit $?"
grep -q "^Usage: bronvelt-export FILE -o OUT" "$WORK/help.txt" || fail "--help"
echo "export: $records records, $(wc -l <fixes.txt) fixes, $(wc -l <bearings.txt) bearing lines, $(wc -l <whale.txt) whale fixes read back"
