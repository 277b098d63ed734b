#!/usr/bin/env python3
"""Renders every sound of the game into assets/audio/: effects as 16-bit mono WAV, songs as
Ogg Vorbis (a minute of WAV would be 5 MB), all at 44.1 kHz and levelled to loudness targets.

Usage: python3 tools/sound/make_sounds.py [--only NAME ...] [--out DIR]

Python's standard library only, fixed seeds, plus `oggenc` (Debian's vorbis-tools) for the songs:
the same files come out on every run. The files are committed, so building the game never needs
this; change the sounds here and re-run it.
"""
import argparse
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the repository free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import filters  # noqa: E402
import loudness  # noqa: E402
import sfx  # noqa: E402
import songs  # noqa: E402
import wavfile  # noqa: E402

SR = 44100
# Vorbis quality 4: about 70 kbit/s for mono, half a megabyte a minute. The stream's serial number
# is fixed so that an unchanged song encodes to the same bytes.
OGGENC = ["oggenc", "--quiet", "--quality", "4", "--serial", "1"]


def render_effect(name):
    fn, fade_in, fade_out = sfx.EFFECTS[name]
    x = filters.dc_block(fn(SR), SR)
    x = wavfile.remove_dc(x)
    x = wavfile.fade(x, SR, fade_in, fade_out)
    x = wavfile.centre(x)
    return loudness.level(x, SR, loudness.EFFECT_LUFS)


def render_song(name):
    # Loops get no fades: the join is handled inside the loop (see seq.Loop).
    x = songs.SONGS[name](SR)
    x = wavfile.remove_dc(x)
    return loudness.level(x, SR, loudness.SONG_LUFS)


def write_wav(path, x):
    wavfile.write(path, x, SR)


def write_ogg(path, x):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "song.wav")
        wavfile.write(wav, x, SR)
        subprocess.run(OGGENC + ["-o", path, wav], check=True)


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", nargs="*", help="names to render (default: all)")
    ap.add_argument("--out", default=os.path.join(root, "assets", "audio"))
    args = ap.parse_args()
    jobs = [("sfx", n, ".wav", render_effect, write_wav) for n in sfx.EFFECTS]
    jobs += [("music", n, ".ogg", render_song, write_ogg) for n in songs.SONGS]
    for folder, name, ext, render, write in jobs:
        if args.only and name not in args.only:
            continue
        os.makedirs(os.path.join(args.out, folder), exist_ok=True)
        path = os.path.join(args.out, folder, name + ext)
        x, lufs, peak = render(name)
        write(path, x)
        print("%-28s %7.3f s  %5.1f LUFS  true peak %5.1f dBTP" %
              (folder + "/" + name + ext, len(x) / SR, lufs, peak))


if __name__ == "__main__":
    main()
