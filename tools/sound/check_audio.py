#!/usr/bin/env python3
"""Measures the rendered sounds: length, peak, RMS, DC, how fast each starts and, for the
songs, how the end joins the start. With --png DIR it also draws a waveform and spectrogram
of each file, to look at what cannot be listened to. Exits with 1 when a song's loop join clicks
or a length differs from the one assets/data/audio.json gives.

Usage: python3 tools/sound/check_audio.py [--png DIR] [FILES...]   (default: assets/audio/**)
Songs are decoded with `oggdec` (Debian's vorbis-tools), so the join is checked as it ships.
"""
import argparse
import cmath
import glob
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.dont_write_bytecode = True  # keep the repository free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import wavfile  # noqa: E402


def fft(a):
    n = len(a)
    j = 0
    a = list(a)
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            a[i], a[j] = a[j], a[i]
    size = 2
    while size <= n:
        w = cmath.exp(-2j * math.pi / size)
        half = size // 2
        for start in range(0, n, size):
            wk = 1.0
            for k in range(start, start + half):
                t = wk * a[k + half]
                a[k + half] = a[k] - t
                a[k] = a[k] + t
                wk *= w
        size *= 2
    return a


def png(path, w, h, pixels):
    """pixels: rows of (r, g, b) tuples."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(tag, data):
        c = tag + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def heat(v):
    v = max(0.0, min(1.0, v))
    return (int(255 * min(1.0, v * 3)), int(255 * max(0.0, min(1.0, v * 3 - 1))),
            int(255 * max(0.0, v * 3 - 2)))


def picture(x, sr, path, width=900):
    wave_h, spec_h = 160, 240
    n = len(x)
    rows = [[(250, 250, 250)] * width for _ in range(wave_h)]
    for c in range(width):
        seg = x[c * n // width:max(c * n // width + 1, (c + 1) * n // width)]
        lo, hi = min(seg), max(seg)
        y0 = int((1 - hi) / 2 * (wave_h - 1))
        y1 = int((1 - lo) / 2 * (wave_h - 1))
        for y in range(y0, y1 + 1):
            rows[y][c] = (30, 80, 160)
        if y0 > wave_h // 2 or y1 < wave_h // 2:
            rows[wave_h // 2][c] = (200, 200, 200)
    # Spectrogram on a log frequency axis from 50 Hz to 16 kHz.
    N = 2048
    win = [0.5 - 0.5 * math.cos(2 * math.pi * i / N) for i in range(N)]
    cols = []
    for c in range(width):
        centre = int((c + 0.5) * n / width)
        frame = [x[centre - N // 2 + i] * win[i] if 0 <= centre - N // 2 + i < n else 0.0
                 for i in range(N)]
        mag = [abs(v) for v in fft(frame)[: N // 2]]
        col = []
        for y in range(spec_h):
            f = 50.0 * (16000.0 / 50.0) ** (1 - y / (spec_h - 1))
            b = f * N / sr
            i0 = int(b)
            m = mag[min(i0, N // 2 - 1)]
            col.append(heat((20 * math.log10(m / (N / 4) + 1e-9) + 80) / 80))
        cols.append(col)
    spec = [[cols[c][y] for c in range(width)] for y in range(spec_h)]
    png(path, width, wave_h + spec_h, rows + spec)


# A join is a click when its step stands out from the steps just either side of it.
SEAM_MARGIN = 2.0


def read(path):
    if not path.endswith(".ogg"):
        return wavfile.read(path)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "decoded.wav")
        subprocess.run(["oggdec", "--quiet", "-o", wav, path], check=True)
        return wavfile.read(wav)


def listed_lengths(root):
    """Asset path under assets/audio/ -> the length assets/data/audio.json gives it."""
    with open(os.path.join(root, "assets", "data", "audio.json")) as f:
        data = json.load(f)
    return {c["path"]: c["length"] for clips in data.values() if isinstance(clips, list)
            for c in clips}


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    ap = argparse.ArgumentParser()
    ap.add_argument("files", nargs="*")
    ap.add_argument("--png")
    args = ap.parse_args()
    audio = os.path.join(root, "assets", "audio")
    files = args.files or sorted(glob.glob(os.path.join(audio, "*", "*.wav")) +
                                 glob.glob(os.path.join(audio, "*", "*.ogg")))
    lengths = listed_lengths(root)
    problems = []
    total = 0
    for path in files:
        x, sr = read(path)
        s = wavfile.stats(x, sr)
        asset = os.path.basename(os.path.dirname(path)) + "/" + os.path.basename(path)
        listed = lengths.get(asset)
        if listed is not None and abs(listed - s["seconds"]) > 0.001:
            problems.append("%s lasts %.3f s, audio.json says %g" % (asset, s["seconds"], listed))
        size = os.path.getsize(path)
        total += size
        line = "%-16s %7.3f s %6.1f peak %6.1f rms  dc %+.5f  %5d kB" % (
            os.path.basename(path), s["seconds"], s["peak_db"], s["rms_db"], s["dc"], size // 1024)
        if asset.startswith("music/"):
            line += "  seam step %.4f (max near it %.4f, p99 anywhere %.4f)" % (
                s["seam_step"], s["near_seam_max"], s["step_p99"])
            if s["seam_step"] > SEAM_MARGIN * s["near_seam_max"]:
                problems.append("%s clicks where it loops" % asset)
        else:
            line += "  10%%/50%% of peak at %.1f/%.1f ms  ends %+.4f %+.4f" % (
                s["onset_ms"], s["half_ms"], s["first"], s["last"])
        print(line)
        if args.png:
            os.makedirs(args.png, exist_ok=True)
            picture(x, sr, os.path.join(args.png, os.path.basename(path)[:-4] + ".png"))
    print("total %.2f MB" % (total / 1e6))
    for line in problems:
        print("problem: " + line, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
