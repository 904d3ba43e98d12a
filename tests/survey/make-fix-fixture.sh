#!/usr/bin/env bash
# Writes the whale fix file FIX_0904.315 of the recorded survey in
# tests/survey/fixtures/ from the survey's own bearings: bronvelt-locate fits
# three time windows round the simulator's whale (the straight leg alone, a
# window across the turn, the whole run), and each row becomes a fix record
# in the fix file's columns (record/fixfile.h), made at the time of its last
# bearing with the ship where the LOG_ file has it then. Between the second
# and the third fix stands an alarm record (code A), which readers of the
# fixes pass over.
#
#   BUILD_DIR=build bash tests/survey/make-fix-fixture.sh
#
# The tests do not run this: they read the committed file.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-$(cd "$(dirname "$0")/../.." && pwd)/build}
cd "$(dirname "$0")/fixtures"
NEAR=57.546,-6.938   # where the operator would click: the crossing on the plot

rows=()
for window in "0904 0914" "0912 0918" "0904 0925"; do
  read -r from to <<<"$window"
  rows+=("$("$BUILD_DIR/bronvelt-locate" VELT0904.315 --from "$from" --to "$to" --near "$NEAR" | sed -n 2p)")
done

python3 - "${rows[@]}" >FIX_0904.315 <<'PY'
import sys

def fit(text, width):
    return text.rjust(width) if len(text) <= width else "*" * width

def fixed(value, width, decimals):
    text = "%.*f" % (decimals, value) + ("." if decimals == 0 else "")
    if len(text) > width and text.startswith("0."):
        text = text[1:]
    return fit(text, width)

def ship_at(hhmmss):
    for line in open("LOG_0904.315"):
        if line[5:11] == hhmmss:
            return float(line[19:28]), float(line[28:38])
    sys.exit("no fix in LOG_0904.315 at " + hhmmss)

def head(number, code, hhmmss, lat, lon):
    return fit(str(number), 4) + " " + code + " " + hhmmss + " 031526" + fixed(lat, 9, 4) + fixed(lon, 10, 4)

lines = []
for number, row in enumerate(sys.argv[1:], start=1):
    (time, n, lat, lon, rng, brg, rms, major, minor, orient, verdict, mlat, mlon, mrms) = row.split(",")
    hhmmss = time[11:13] + time[14:16] + time[17:19]
    line = head(number, "F", hhmmss, *ship_at(hhmmss))
    line += fixed(float(lat), 9, 4) + fixed(float(lon), 10, 4)
    line += fixed(float(rng), 7, 2) + fixed(float(brg), 5, 0) + fit(n, 4)
    line += fixed(float(rms), 6, 2) + fixed(float(major), 7, 3) + fixed(float(minor), 7, 3) + fixed(float(orient), 5, 0)
    line += " " + verdict.ljust(10)
    if mlat:
        line += fixed(float(mlat), 9, 4) + fixed(float(mlon), 10, 4) + fixed(float(mrms), 6, 2)
    lines.append(line.rstrip())
    if number == 2:
        alarm = head(1, "A", "092000", *ship_at("092000"))
        # The zone alarm fix 2 raised (a 500 m zone), as the live program records it.
        lines.append(alarm + fixed(57.5011, 9, 4) + fixed(-6.9130, 10, 4) + fixed(0.227, 7, 3) + fit("500", 6) + " FIX")
print("\n".join(lines))
PY
cat FIX_0904.315
