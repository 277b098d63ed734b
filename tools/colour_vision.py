#!/usr/bin/python3
"""Checks the cake colour schemes against colour-vision deficiencies (standard library only).

Usage:
  tools/colour_vision.py [--colours assets/data/cake_colors.json] [--out docs]
      writes OUT/colour_vision.md (the closest pairs under each kind of vision) and
      OUT/colour_vision.png (every scheme as seen under each kind of vision)
  tools/colour_vision.py --grey IN.png OUT.png
      writes a grey-scale copy of a screenshot (8-bit RGB or RGBA, as the game writes them)

Deuteranopia, protanopia and tritanopia are simulated with the matrices of Machado, Oliveira and
Fernandes (2009) at full severity, applied in linear RGB; "grey" keeps only the luminance. Two
colours are compared by their CIEDE2000 difference; below 10 they are easily taken for each other
on a moving belt. A scheme has two parts (the centre and the exterior): a pair of schemes is told
apart by colour as well as its more different part is.
"""

import argparse
import itertools
import json
import math
import os
import sys

from png_file import read_png, write_png

VISIONS = {
    "normal": None,
    "deuteranopia": ((0.367322, 0.860646, -0.227968),
                     (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "protanopia": ((0.152286, 1.052583, -0.204868),
                   (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "tritanopia": ((1.255528, -0.076749, -0.178779),
                   (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
    "grey": "luminance",
}
CONFUSABLE = 10.0


def read_colour(value):
    if isinstance(value, str):
        h = value.lstrip("#")
        return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))
    return tuple(float(c) for c in value[:3])


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(max(c, 0.0), 1.0)
    return c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


def simulate(rgb, vision):
    """The sRGB colour (0 to 1 a channel) as seen under `vision`."""
    lin = [to_linear(c) for c in rgb]
    kind = VISIONS[vision]
    if kind is None:
        return tuple(rgb)
    if kind == "luminance":
        y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
        return (to_srgb(y),) * 3
    return tuple(to_srgb(sum(m * c for m, c in zip(row, lin))) for row in kind)


def to_lab(rgb):
    r, g, b = (to_linear(c) for c in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > (6 / 29) ** 3 else t / (3 * (6 / 29) ** 2) + 4 / 29

    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


def ciede2000(lab1, lab2):
    l1, a1, b1 = lab1
    l2, a2, b2 = lab2
    c_mean = (math.hypot(a1, b1) + math.hypot(a2, b2)) / 2
    g = 0.5 * (1 - math.sqrt(c_mean ** 7 / (c_mean ** 7 + 25 ** 7)))
    a1p, a2p = a1 * (1 + g), a2 * (1 + g)
    c1p, c2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360
    h2p = math.degrees(math.atan2(b2, a2p)) % 360
    dl, dc = l2 - l1, c2p - c1p
    dh = 0.0
    if c1p * c2p != 0:
        dh = h2p - h1p
        if dh > 180:
            dh -= 360
        elif dh < -180:
            dh += 360
    dH = 2 * math.sqrt(c1p * c2p) * math.sin(math.radians(dh / 2))
    l_mean, cp_mean = (l1 + l2) / 2, (c1p + c2p) / 2
    h_mean = h1p + h2p
    if c1p * c2p != 0:
        if abs(h1p - h2p) > 180:
            h_mean += 360 if h1p + h2p < 360 else -360
        h_mean /= 2
    t = (1 - 0.17 * math.cos(math.radians(h_mean - 30)) + 0.24 * math.cos(math.radians(2 * h_mean))
         + 0.32 * math.cos(math.radians(3 * h_mean + 6))
         - 0.20 * math.cos(math.radians(4 * h_mean - 63)))
    sl = 1 + 0.015 * (l_mean - 50) ** 2 / math.sqrt(20 + (l_mean - 50) ** 2)
    sc = 1 + 0.045 * cp_mean
    sh = 1 + 0.015 * cp_mean * t
    rt = (-2 * math.sqrt(cp_mean ** 7 / (cp_mean ** 7 + 25 ** 7))
          * math.sin(math.radians(60 * math.exp(-((h_mean - 275) / 25) ** 2))))
    return math.sqrt((dl / sl) ** 2 + (dc / sc) ** 2 + (dH / sh) ** 2
                     + rt * (dc / sc) * (dH / sh))


def load_schemes(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    schemes = []
    for i, s in enumerate(data["listaColores"]):
        symbol = os.path.splitext(os.path.basename(s.get("simbolo", "")))[0]
        schemes.append({"index": i, "centre": read_colour(s["ColorCopas"]),
                        "exterior": read_colour(s["colorCerezas"]),
                        "symbol": symbol.removeprefix("symbol_") or None})
    return schemes


def hex_of(rgb):
    return "#" + "".join(f"{round(c * 255):02x}" for c in rgb)


def name(s):
    return f"{s['index']} {s['symbol'] or '(no symbol)'} {hex_of(s['exterior'])}"


def pair_distances(schemes, vision):
    """Every pair of schemes with the difference of each part under `vision`."""
    lab = [{part: to_lab(simulate(s[part], vision)) for part in ("centre", "exterior")}
           for s in schemes]
    rows = []
    for a, b in itertools.combinations(range(len(schemes)), 2):
        centre = ciede2000(lab[a]["centre"], lab[b]["centre"])
        exterior = ciede2000(lab[a]["exterior"], lab[b]["exterior"])
        rows.append((max(centre, exterior), exterior, centre, schemes[a], schemes[b]))
    return sorted(rows, key=lambda r: r[0])


def apart_by_symbol(a, b):
    return a["symbol"] is not None and b["symbol"] is not None and a["symbol"] != b["symbol"]


def report(schemes, source):
    pairs = len(schemes) * (len(schemes) - 1) // 2
    lines = [
        "# Cake colours under colour-vision deficiencies",
        "",
        f"Made by `tools/colour_vision.py` from `{source}`: each of the {len(schemes)} cake colour "
        "schemes as seen with normal vision, deuteranopia, protanopia and tritanopia (Machado, "
        "Oliveira and Fernandes 2009, full severity, in linear RGB) and in grey, and the CIEDE2000 "
        "difference of every pair. A pair counts as told apart by its more different part (the "
        f"centre or the exterior); below {CONFUSABLE:g} it is easily taken for the other on a "
        "moving belt. With the symbols switched on in Options every scheme also carries a symbol "
        "of its own, on the cake, on the challenge's cake and on the dispenser during a challenge.",
        "",
        "![The nine schemes under each kind of vision](colour_vision.png)",
        "",
        "Rows, top to bottom: " + ", ".join(VISIONS) + "; each swatch is a scheme's exterior with "
        "its centre inside, in list order.",
        "",
        "| vision | closest pair | ΔE00 (exterior / centre) | pairs below "
        f"{CONFUSABLE:g} by colour | pairs told apart with the symbols on |",
        "| --- | --- | --- | --- | --- |",
    ]
    all_apart = True
    for vision in VISIONS:
        rows = pair_distances(schemes, vision)
        best, exterior, centre, a, b = rows[0]
        close = [r for r in rows if r[0] < CONFUSABLE]
        apart = sum(1 for r in rows if r[0] >= CONFUSABLE or apart_by_symbol(r[3], r[4]))
        all_apart &= apart == pairs
        lines.append(f"| {vision} | {name(a)} ~ {name(b)} | {best:.1f} ({exterior:.1f} / "
                     f"{centre:.1f}) | {len(close)} | {apart} of {pairs} |")
    lines += ["", "The pairs below the mark, by vision:", ""]
    for vision in VISIONS:
        close = [r for r in pair_distances(schemes, vision) if r[0] < CONFUSABLE]
        listed = "; ".join(f"{name(r[3])} ~ {name(r[4])} ({r[0]:.1f}, symbols "
                           f"{'differ' if apart_by_symbol(r[3], r[4]) else 'ALIKE'})"
                           for r in close) or "none"
        lines.append(f"- {vision}: {listed}")
    lines += [
        "",
        "A challenge in grey, with the symbols on (`frostingline --headless --data-dir DIR --show "
        "challenge_run --seed 5 --screenshot shot.png` with `{\"cakeSymbols\": true}` in "
        "`DIR/settings.json`, then `tools/colour_vision.py --grey shot.png "
        "docs/screenshots/challenge_run_grey.png`): the dispenser shows the symbol of the colour "
        "that counts, and each cake its own.",
        "",
        "![A challenge run in grey with the symbols on](screenshots/challenge_run_grey.png)",
        "",
    ]
    return "\n".join(lines), all_apart


def swatches(schemes, path):
    cell, gap = 64, 8
    width = len(schemes) * (cell + gap) + gap
    height = len(VISIONS) * (cell + gap) + gap
    rows = [bytearray([255, 255, 255] * width) for _ in range(height)]
    for r, vision in enumerate(VISIONS):
        for c, s in enumerate(schemes):
            outer = [round(v * 255) for v in simulate(s["exterior"], vision)]
            inner = [round(v * 255) for v in simulate(s["centre"], vision)]
            x0, y0 = gap + c * (cell + gap), gap + r * (cell + gap)
            for y in range(cell):
                for x in range(cell):
                    inside = cell // 4 <= x < 3 * cell // 4 and cell // 4 <= y < 3 * cell // 4
                    rows[y0 + y][(x0 + x) * 3:(x0 + x) * 3 + 3] = bytes(inner if inside else outer)
    write_png(path, width, height, rows)


def grey(source, target):
    width, height, channels, rows = read_png(source)
    out = []
    for row in rows:
        line = bytearray()
        for x in range(width):
            pixel = row[x * channels:x * channels + 3]
            g = round(simulate([v / 255 for v in pixel], "grey")[0] * 255)
            line += bytes((g, g, g))
        out.append(line)
    write_png(target, width, height, out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--colours", default=os.path.join(here, "..", "assets", "data",
                                                          "cake_colors.json"))
    parser.add_argument("--out", default=os.path.join(here, "..", "docs"))
    parser.add_argument("--grey", nargs=2, metavar=("IN", "OUT"))
    args = parser.parse_args()
    if args.grey:
        grey(*args.grey)
        return 0
    schemes = load_schemes(args.colours)
    text, all_apart = report(schemes, "assets/data/cake_colors.json")
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "colour_vision.md"), "w", encoding="utf-8") as f:
        f.write(text)
    swatches(schemes, os.path.join(args.out, "colour_vision.png"))
    print(text)
    return 0 if all_apart else 1


if __name__ == "__main__":
    sys.exit(main())
