#!/usr/bin/env python3
"""Measures every shipped sound with ffmpeg's EBU R128 meter (an independent check of the
generator's own) and prints the Markdown table kept in assets/audio/README.md. Exits with 1 when a
file misses its target.

Usage: python3 tools/sound/loudness_table.py [FILES...]   (default: assets/audio/*/*)
Needs ffmpeg and ffprobe (Debian's ffmpeg).
"""
import argparse
import glob
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the repository free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import loudness  # noqa: E402

# Rounding, 16-bit samples and the lossy songs move a figure by a little.
TOLERANCE_LU = 0.5
PEAK_TOLERANCE_DB = 0.2


def measure(path):
    """(seconds, integrated LUFS, true peak dBTP); files shorter than one meter block are padded
    with silence to it, as the generator measures them."""
    block = "apad=whole_dur=%g," % loudness.BLOCK_SECONDS
    run = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af",
                          block + "ebur128=peak=true", "-f", "null", "-"],
                         capture_output=True, text=True, check=True)
    summary = run.stderr[run.stderr.rindex("Summary:"):]
    lufs = float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary).group(1))
    probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                            "default=noprint_wrappers=1:nokey=1", path],
                           capture_output=True, text=True, check=True)
    return float(probe.stdout), lufs, peak


def verdict(folder, lufs, peak):
    """'' when on target; an effect held under its target by the true-peak ceiling is on target."""
    if peak > loudness.TRUE_PEAK_DB + PEAK_TOLERANCE_DB:
        return "true peak above %.1f dBTP" % loudness.TRUE_PEAK_DB
    target = loudness.SONG_LUFS if folder == "music" else loudness.EFFECT_LUFS
    at_ceiling = peak >= loudness.TRUE_PEAK_DB - PEAK_TOLERANCE_DB
    if abs(lufs - target) <= TOLERANCE_LU or (at_ceiling and lufs < target):
        return ""
    return "%.1f LUFS, target %.1f" % (lufs, target)


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("files", nargs="*")
    args = ap.parse_args()
    audio = os.path.join(root, "assets", "audio")
    files = args.files or sorted(glob.glob(os.path.join(audio, "sfx", "*.wav")) +
                                 glob.glob(os.path.join(audio, "music", "*.ogg")))
    print("| File | Length | Integrated | True peak |")
    print("| --- | --- | --- | --- |")
    failures = []
    for path in files:
        folder = os.path.basename(os.path.dirname(path))
        seconds, lufs, peak = measure(path)
        name = folder + "/" + os.path.basename(path)
        print("| `%s` | %.3f s | %.1f LUFS | %.1f dBTP |" % (name, seconds, lufs, peak))
        problem = verdict(folder, lufs, peak)
        if problem:
            failures.append("%s: %s" % (name, problem))
    for line in failures:
        print("off target: " + line, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
