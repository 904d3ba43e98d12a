#!/usr/bin/env python3
"""Times bronvelt-export of a large survey to GeoPackage: a track file of
30,000 course records (one every 10 seconds, some 83 hours at 10 knots across
three midnights) and 10,000 bearing records, written in the record layout.
Prints the best of three runs; the target is under 3 seconds.

usage: bench_export.py [BUILD_DIR]
"""
import datetime
import math
import os
import subprocess
import sys
import tempfile
import time

TRACK_RECORDS = 30000
BEARING_RECORDS = 10000
TARGET_SECONDS = 3.0


def record(n, code, effort, when, lat, lon, text):
    return "%3d%s%s%s %s %9.4f%10.4f %s" % (
        n % 1000, code, "." if effort else " ", when.strftime("%H%M%S"), when.strftime("%m%d%y"), lat, lon, text)


def write_survey(path):
    start = datetime.datetime(2026, 3, 15, 9, 0, 0)
    lat, lon = 57.5, -7.0
    lines, n = [], 0
    per_bearing = TRACK_RECORDS // BEARING_RECORDS
    for i in range(TRACK_RECORDS):
        when = start + datetime.timedelta(seconds=10 * i)
        course = 45 + 40 * math.sin(i / 500.0)  # a winding track
        step = 10 * 10 / 3600.0 / 60.0  # 10 s at 10 knots, degrees of arc
        lat += step * math.cos(math.radians(course))
        lon += step * math.sin(math.radians(course)) / math.cos(math.radians(lat))
        n += 1
        lines.append(record(n, "*", True, when, lat, lon, " " * 15 + "%4d.%5.1f" % (round(course) % 360, 10.0)))
        if i % per_bearing == 1:
            n += 1
            lines.append(record(n, "D", True, when + datetime.timedelta(seconds=5), lat, lon, "%5.1f" % (i % 180)))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main(argv):
    build = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build")
    tool = os.path.join(build, "bronvelt-export")
    with tempfile.TemporaryDirectory(prefix="bronvelt-bench-export-") as work:
        track = os.path.join(work, "VELT0900.315")
        write_survey(track)
        best = math.inf
        for _ in range(3):
            out = os.path.join(work, "survey.gpkg")
            t0 = time.perf_counter()
            subprocess.run([tool, track, "-o", out, "--force"], check=True)
            best = min(best, time.perf_counter() - t0)
        print("bench_export: %d track and %d bearing records to GeoPackage: %.2f s (target under %.0f s)"
              % (TRACK_RECORDS, BEARING_RECORDS, best, TARGET_SECONDS))
        return 0 if best < TARGET_SECONDS else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
