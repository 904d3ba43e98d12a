#!/usr/bin/env python3
"""Reads the plot in a screenshot of the real program.

plot_check.py centre IMAGE                 centre of the range rings (the newest fix): "x y",
                                           from the purple pixels right of the panel's labels
                                           and below the status lines
plot_check.py rings IMAGE                  centre of the range rings and the pixels of a nautical
                                           mile: "x y pixels", from the 5-mile ring's height
plot_check.py ray IMAGE X Y BEARING R G B  pixels of that colour within 4 pixels of the ray
                                           from (X, Y) along BEARING (degrees true, north up),
                                           60 to 160 pixels out
plot_check.py half IMAGE X Y R G B         pixels of that colour 40 to 200 pixels above (north of)
                                           (X, Y), within 200 pixels left or right
"""
import math
import sys

import find_colour  # beside this script


def load(path):
    width, height, data = find_colour.load(path)
    return width, height, lambda x, y: tuple(data[3 * (y * width + x):3 * (y * width + x) + 3]) \
        if 0 <= x < width and 0 <= y < height else None


def main():
    mode, path = sys.argv[1], sys.argv[2]
    width, height, px = load(path)
    if mode in ("centre", "rings"):
        purple = (128, 0, 128)
        xs, ys = [], []
        for y in range(70, height):
            for x in range(300, width):
                if px(x, y) == purple:
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return 1
        if mode == "rings":
            print((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2, (max(ys) - min(ys)) / 10)
        else:
            print((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
        return 0
    x0, y0 = int(sys.argv[3]), int(sys.argv[4])
    if mode == "ray":
        bearing = math.radians(float(sys.argv[5]))
        want = tuple(int(v) for v in sys.argv[6:9])
        dx, dy = math.sin(bearing), -math.cos(bearing)
        hits = set()
        for r in range(60, 161):
            cx, cy = x0 + r * dx, y0 + r * dy
            for ox in range(-4, 5):
                for oy in range(-4, 5):
                    p = (int(round(cx)) + ox, int(round(cy)) + oy)
                    if px(*p) == want:
                        hits.add(p)
        print(len(hits))
        return 0
    if mode == "half":
        want = tuple(int(v) for v in sys.argv[5:8])
        n = sum(1 for y in range(y0 - 200, y0 - 40) for x in range(x0 - 200, x0 + 201) if px(x, y) == want)
        print(n)
        return 0
    return 2


sys.exit(main())
