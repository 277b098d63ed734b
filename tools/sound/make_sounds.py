#!/usr/bin/env python3
"""Renders every sound of the game into assets/audio/ (16-bit mono WAV, 44.1 kHz).

Usage: python3 tools/sound/make_sounds.py [--only NAME ...] [--out DIR]

Python's standard library only, fixed seeds: the same files come out on every run. The WAVs are
committed, so building the game never needs this; change the sounds here and re-run it.
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the repository free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import filters  # noqa: E402
import sfx  # noqa: E402
import songs  # noqa: E402
import wavfile  # noqa: E402

SR = 44100
SFX_PEAK_DB = -3.0
MUSIC_PEAK_DB = -6.0  # music sits under the effects


def render_effect(name):
    fn, fade_in, fade_out = sfx.EFFECTS[name]
    x = filters.dc_block(fn(SR), SR)
    x = wavfile.remove_dc(x)
    x = wavfile.fade(x, SR, fade_in, fade_out)
    x = wavfile.centre(x)
    return wavfile.normalise(x, SFX_PEAK_DB)


def render_song(name):
    # Loops get no fades: the join is handled inside the loop (see seq.Loop).
    x = songs.SONGS[name](SR)
    x = wavfile.remove_dc(x)
    return wavfile.normalise(x, MUSIC_PEAK_DB)


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", nargs="*", help="names to render (default: all)")
    ap.add_argument("--out", default=os.path.join(root, "assets", "audio"))
    args = ap.parse_args()
    jobs = [("sfx", n, render_effect) for n in sfx.EFFECTS]
    jobs += [("music", n, render_song) for n in songs.SONGS]
    for folder, name, render in jobs:
        if args.only and name not in args.only:
            continue
        os.makedirs(os.path.join(args.out, folder), exist_ok=True)
        path = os.path.join(args.out, folder, name + ".wav")
        x = render(name)
        wavfile.write(path, x, SR)
        s = wavfile.stats(wavfile.read(path)[0], SR)
        print("%-28s %6.3f s  peak %5.1f dBFS  rms %5.1f dBFS" %
              (folder + "/" + name + ".wav", s["seconds"], s["peak_db"], s["rms_db"]))


if __name__ == "__main__":
    main()
