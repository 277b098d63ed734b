#!/usr/bin/env python3
"""Prints the R G B values of one pixel of an 8-bit RGB or RGBA PNG: png_pixel.py FILE X Y."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from png_file import read_png  # noqa: E402


if __name__ == "__main__":
    w, h, ch, rows = read_png(sys.argv[1])
    x, y = int(sys.argv[2]), int(sys.argv[3])
    print(*rows[y][x * ch:x * ch + 3])
