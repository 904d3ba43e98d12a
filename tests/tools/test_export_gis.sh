#!/usr/bin/env bash
# bronvelt-export for a GIS, on a hand-made survey that crosses the 180
# meridian eastwards at 20 degrees south, read back with GDAL's ogrinfo:
# every longitude in -180..180 and no line or ring that spans the globe (a
# GeoPackage, a KML and GeoJSON); the track, the bearing lines and a fix's
# ellipse cut at the meridian where hand-made coordinates put the crossing;
# GeoJSON rings counter-clockwise; KML placemarks named with a TimeStamp;
# GPX track points each with a time and a warning for local times; CSV with
# its column types; the FIX_ file's alarms as a layer of their own.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$(cd "$(dirname "$0")/../.." && pwd)/build}
EXPORT=$BUILD_DIR/bronvelt-export
WORK=$(mktemp -d /tmp/bronvelt-gis-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The ship runs east at 0.0045 degrees of longitude and 0.001 of latitude a
# minute from 179.9800 E, 20.0000 S: between 10:04 (179.9980, -19.9960) and
# 10:05 (-179.9975, -19.9950) it crosses the meridian at latitude
# -19.9960 + 0.001 * (0.0020 / 0.0045) = -19.99556.
awk 'BEGIN {
  for (m = 0; m <= 10; m++) {
    lon = 179.98 + 0.0045 * m; if (lon > 180) lon -= 360
    lat = -20.0 + 0.001 * m
    printf "%3d* 10%02d00 031526 %9.4f%10.4f                  90. 16.0\n", m + 1, m, lat, lon
    if (m == 3) printf "%3dD 100330 031526 %9.4f%10.4f  30.0\n", 20, lat, lon
  }
}' >VELT1000.315
# A whale fix whose ellipse (1 by 0.5 nm, major axis east-west) spans the
# meridian, its alarm and the acknowledgement.
cat >FIX_1000.315 <<'EOF'
   1 F 100400 031526 -19.9960  179.9980 -19.9000  179.9950   5.80   2.  12  0.50  1.000  0.500  90. RESOLVED
   1 A 100410 031526 -19.9959  179.9985 -19.9000  179.9950  0.120   500 FIX
   1 K 100500 031526 -19.9950 -179.9975
EOF

# Every geometry's coordinates from ogrinfo: longitudes in -180..180 and no
# step between neighbours longer than half the globe.
check_wrapped() { # file
  ogrinfo -q -al "$1" | python3 -c '
import re, sys
bad = 0
for line in sys.stdin:
    m = re.match(r"^  (POINT|LINESTRING|POLYGON|MULTI\w+)( Z)? (.*)$", line)
    if not m: continue
    for ring in re.findall(r"\(([^()]*)\)", m.group(3)):
        xs = [float(p.split()[0]) for p in ring.split(",")]
        if any(x < -180 or x > 180 for x in xs): print("longitude beyond 180:", ring[:80]); bad = 1
        if any(abs(a - b) > 180 for a, b in zip(xs, xs[1:])): print("spans the globe:", ring[:80]); bad = 1
sys.exit(bad)' || fail "$1: a longitude out of range or a line round the globe"
}

"$EXPORT" VELT1000.315 -o s.gpkg --tow 0 2>err.txt || fail "GeoPackage: $(cat err.txt)"
check_wrapped s.gpkg
# The track in two parts, meeting at the meridian at the hand-made latitude.
ogrinfo -q s.gpkg track | grep '^  LINESTRING' >track.txt
[ "$(wc -l <track.txt)" -eq 2 ] || fail "the track is not cut in two: $(cat track.txt)"
python3 - track.txt <<'PY' || fail "the track's crossing: $(cat track.txt)"
import re, sys
parts = [[tuple(map(float, p.split())) for p in re.search(r"\((.*)\)", l).group(1).split(",")] for l in open(sys.argv[1])]
(x1, y1), (x2, y2) = parts[0][-1], parts[1][0]
ok = x1 == 180 and x2 == -180 and abs(y1 + 19.99556) < 1e-4 and y1 == y2
print("crossing at", parts[0][-1], parts[1][0])
sys.exit(0 if ok else 1)
PY
# Both lines of the bearing cross: four parts. The ellipse: two pieces.
[ "$(ogrinfo -so s.gpkg bearings | awk '/Feature Count/ { print $3 }')" -eq 4 ] || fail "bearing parts"
[ "$(ogrinfo -so s.gpkg whale_fix_ellipses | awk '/Feature Count/ { print $3 }')" -eq 2 ] || fail "ellipse pieces"
# The alarm at the position inside the zone, the acknowledgement at the ship's.
ogrinfo -q s.gpkg fix_events | grep -E 'code|POINT' | tr -s ' \n' ' ' >events.txt
grep -q 'code (String) = A POINT (179.995 -19.9) code (String) = K POINT (-179.9975 -19.995)' events.txt ||
  fail "fix events: $(cat events.txt)"

"$EXPORT" VELT1000.315 -o s.kml --tow 0 2>err.txt || fail "KML: $(cat err.txt)"
check_wrapped s.kml
grep -q '<name>whale fix 1</name>' s.kml && grep -q '<name>exclusion zone alarm (whale fix 1)</name>' s.kml &&
  grep -q '<name>course and speed</name>' s.kml || fail "KML placemark names"
placemarks=$(grep -c '<Placemark' s.kml)
[ "$(grep -c '<TimeStamp>\|<TimeSpan>' s.kml)" -eq "$placemarks" ] || fail "KML placemarks without a time"
grep -q '<when>2026-03-15T10:04:00</when>' s.kml || fail "KML times are not ISO 8601"

"$EXPORT" VELT1000.315 -o s.geojson --tow 0 2>err.txt || fail "GeoJSON: $(cat err.txt)"
for f in s_*.geojson; do check_wrapped "$f"; done
python3 - s_whale_fix_ellipses.geojson <<'PY' || fail "GeoJSON rings run clockwise"
import json, sys
for feature in json.load(open(sys.argv[1]))["features"]:
    ring = feature["geometry"]["coordinates"][0]
    area = sum(x1 * y2 - x2 * y1 for (x1, y1), (x2, y2) in zip(ring, ring[1:]))
    if area <= 0: sys.exit(1)
PY

# GPX: a time at every track point (11 course records and the bearing's), and
# the times named as local.
"$EXPORT" VELT1000.315 -o s.gpx --tow 0 2>err.txt || fail "GPX: $(cat err.txt)"
grep -q "warning: GPX times are read as UTC, but without --utc-offset" err.txt || fail "no word on GPX local times"
[ "$(grep -c '<trkpt' s.gpx)" -eq 12 ] && [ "$(sed -n '/<trk>/,/<\/trk>/p' s.gpx | grep -c '<time>')" -eq 12 ] ||
  fail "GPX track points without a time"
"$EXPORT" VELT1000.315 -o u.gpx --tow 0 --utc-offset 10 2>err.txt || fail "GPX UTC: $(cat err.txt)"
[ ! -s err.txt ] || fail "a warning with --utc-offset: $(cat err.txt)"
grep -q '<time>2026-03-15T00:04:00Z</time>' u.gpx || fail "GPX times in UTC"
grep -q '<name>mark\|<name>course and speed</name>' u.gpx || fail "GPX waypoints named in words"

# CSV: the column types beside each file.
"$EXPORT" VELT1000.315 -o s.csv --tow 0 2>err.txt || fail "CSV: $(cat err.txt)"
[ "$(cat s_fixes.csvt)" = "WKT,String,Real,Real" ] || fail "fixes.csvt: $(cat s_fixes.csvt)"
grep -q '^WKT,Integer,String,String,Integer,String$' s_track.csvt || fail "track.csvt: $(cat s_track.csvt)"
ogrinfo -q -al s_whale_fixes.csv | grep -q 'range_nm (Real) = 5.8' || fail "CSV read back without types"
echo "export for a GIS: ok"
