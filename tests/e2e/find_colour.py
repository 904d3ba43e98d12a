#!/usr/bin/env python3
"""Screenshot helpers for the end-to-end tests.

find_colour.py IMAGE R G B                  first pixel of that colour, top to bottom: "x y"
find_colour.py IMAGE R G B X0 Y0 X1 Y1      count of pixels of that colour in the box
find_colour.py IMAGE R G B bbox             bounding box of that colour: "x0 y0 x1 y1"
find_colour.py IMAGE R G B band RUN         the rows holding a run of at least RUN pixels of
                                            that colour side by side (a banner, not a line):
                                            "y0 y1 x0 x1" of the first such band of rows, the
                                            run's start and end in its middle row; nothing
                                            when there is none
"""
import subprocess
import sys


def load(path):
    ppm = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    # P6 <w> <h> <max>\n then RGB triples
    fields, pos = [], 0
    while len(fields) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        if ppm[pos:pos + 1] == b"#":
            pos = ppm.index(b"\n", pos)
            continue
        end = pos
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[pos:end])
        pos = end
    pos += 1
    return int(fields[1]), int(fields[2]), ppm[pos:]


def main():
    path, r, g, b = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    width, height, data = load(path)
    want = bytes((r, g, b))
    if len(sys.argv) == 5:
        for y in range(height):
            row = data[3 * width * y:3 * width * (y + 1)]
            i = row.find(want)
            while i >= 0 and i % 3:
                i = row.find(want, i + 1)
            if i >= 0:
                print(i // 3, y)
                return
        return
    if sys.argv[5] == "bbox":
        xs, ys = [], []
        for y in range(height):
            row = data[3 * width * y:3 * width * (y + 1)]
            i = row.find(want)
            while i >= 0:
                if i % 3 == 0:
                    xs.append(i // 3)
                    ys.append(y)
                i = row.find(want, i + 1)
        if xs:
            print(min(xs), min(ys), max(xs), max(ys))
        return
    if sys.argv[5] == "band":
        run = int(sys.argv[6])
        rows = {}
        for y in range(height):
            row = data[3 * width * y:3 * width * (y + 1)]
            start = length = 0
            for x in range(width):
                if row[3 * x:3 * x + 3] == want:
                    if length == 0:
                        start = x
                    length += 1
                    if length >= run:
                        rows[y] = (start, x)
                else:
                    length = 0
        if rows:
            y0 = min(rows)
            y1 = y0
            while y1 + 1 in rows:
                y1 += 1
            x0, x1 = rows[(y0 + y1) // 2]
            print(y0, y1, x0, x1)
        return
    x0, y0, x1, y1 = (int(v) for v in sys.argv[5:9])
    count = 0
    for y in range(max(0, y0), min(height, y1 + 1)):
        for x in range(max(0, x0), min(width, x1 + 1)):
            k = 3 * (width * y + x)
            if data[k:k + 3] == want:
                count += 1
    print(count)


if __name__ == "__main__":
    main()
