#!/usr/bin/env python3
"""Prints curve keyframes with smooth tangents for designer data files.

Usage: tools/curve_keys.py 1:60 10:55 20:50
Each argument is time:value; the tangent of a key is the slope between its neighbours (one-sided
at the ends), so the curve passes smoothly through every key without overshooting much.
"""
import json
import sys


def keys(points):
    out = []
    for i, (t, v) in enumerate(points):
        a = points[max(i - 1, 0)]
        b = points[min(i + 1, len(points) - 1)]
        slope = (b[1] - a[1]) / (b[0] - a[0]) if b[0] != a[0] else 0.0
        out.append({"time": t, "value": v, "in": round(slope, 4), "out": round(slope, 4)})
    return out


if __name__ == "__main__":
    pts = [tuple(float(x) for x in arg.split(":")) for arg in sys.argv[1:]]
    print(json.dumps({"keys": keys(pts)}))
