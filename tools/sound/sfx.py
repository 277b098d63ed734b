"""The sound effects. Each function returns raw samples; make_sounds.py trims, fades and
levels them. Every effect seeds its own random generator, so each renders the same always."""
import math
import random

import env
import filters
import instruments as ins
import osc
from seq import freq


def _n(seconds, sr):
    return int(round(seconds * sr))


def _add(buf, sig, at, sr, gain=1.0):
    s = _n(at, sr)
    for i, v in enumerate(sig):
        j = s + i
        if j >= len(buf):
            break
        buf[j] += gain * v


def _room(x, sr, wet=0.18, size=0.5, extra=0.0):
    """A touch of small-room reverb so effects sit in the same space as the music."""
    x = x + [0.0] * _n(extra, sr)
    r = filters.reverb(x, sr, size=size, damp=0.45, spread=0.6)
    return [a + wet * b for a, b in zip(x, r)]


def click(sr):
    """Soft UI pop: a short sine blip bending down, its edge rounded off by a low-pass."""
    n = _n(0.12, sr)
    fr = env.glide(1250.0, 700.0, n, sr, 0.03)
    pop = osc.sine(fr, n, sr)
    e = env.perc(n, sr, 0.0008, 0.016)
    body = osc.sine(420.0, n, sr)
    be = env.perc(n, sr, 0.001, 0.022)
    x = [0.8 * a * b + 0.3 * c * d for a, b, c, d in zip(pop, e, body, be)]
    return filters.lowpass1(x, 5000.0, sr)


def run_start(sr):
    """Rising major arpeggio on marimba and bell, the top note left ringing: off we go."""
    rng = random.Random(11)
    n = _n(0.6, sr)
    x = [0.0] * n
    notes = ["G4", "C5", "E5", "G5", "C6"]
    for k, name in enumerate(notes):
        t = 0.065 * k
        v = 0.75 + 0.06 * k
        _add(x, ins.marimba(freq(name), sr, v, rng=rng), t, sr, 0.9)
        _add(x, ins.glock(freq(name) * 2.0, sr, 0.5 * v, ring=0.35 if k < 4 else 0.5, rng=rng),
             t, sr, 0.35)
    # A soft fifth under the last note so it lands as a chord, not a lone ping.
    _add(x, ins.pluck(freq("G5"), sr, 0.6, ring=0.5, rng=rng), 0.26, sr, 0.35)
    _add(x, ins.pluck(freq("E5"), sr, 0.6, ring=0.5, rng=rng), 0.268, sr, 0.3)
    x = filters.lowpass1(x, 9000.0, sr)
    # The bars would ring on for a second; damp them over the last fifth of a second instead of
    # cutting them off.
    e = env.line([(0.0, 1.0), (0.36, 1.0), (0.6, 0.0)], n, sr)
    return [a * b for a, b in zip(_room(x, sr, wet=0.22)[:n], e)]


def tap(sr):
    """A blob of cream leaving the nozzle: a soft thump for weight plus a short squirt of
    filtered noise sweeping down. Both start at full speed on the very first sample."""
    rng = random.Random(23)
    n = _n(0.12, sr)
    thump_f = env.glide(300.0, 105.0, n, sr, 0.05)
    thump = osc.sine(thump_f, n, sr)
    te = env.perc(n, sr, 0.0008, 0.03)
    sq_cut = env.glide(2600.0, 650.0, n, sr, 0.07)
    squirt = filters.svf(osc.noise(n, rng), sq_cut, sr, 2.2, "bp")
    se = env.line([(0.0, 0.0), (0.0012, 1.0), (0.02, 0.7), (0.06, 0.25), (0.11, 0.0)], n, sr)
    # A little wobble in the squirt's loudness reads as "wet" rather than as hiss.
    wob = env.smooth_random(n, sr, 180.0, rng, 0.35)
    blip_f = env.glide(720.0, 380.0, n, sr, 0.025)
    blip = osc.sine(blip_f, n, sr)
    be = env.perc(n, sr, 0.0008, 0.012)
    x = [1.0 * thump[i] * te[i] + 1.4 * squirt[i] * se[i] * (1.0 + wob[i]) + 0.25 * blip[i] * be[i]
         for i in range(n)]
    return filters.lowpass1(x, 6000.0, sr)


def fill(sr):
    """A cake is filled: a round rising plop, then a bright two-note ding a moment later."""
    rng = random.Random(37)
    n = _n(0.35, sr)
    x = [0.0] * n
    pf = env.glide(170.0, 620.0, n, sr, 0.045)
    plop = osc.sine(pf, n, sr)
    pe = env.perc(n, sr, 0.001, 0.032)
    for i in range(n):
        x[i] = 0.85 * plop[i] * pe[i]
    _add(x, ins.glock(freq("E6"), sr, 0.9, ring=0.1, rng=rng), 0.035, sr, 0.55)
    _add(x, ins.glock(freq("B6"), sr, 0.8, ring=0.09, rng=rng), 0.045, sr, 0.4)
    _add(x, ins.music_box(freq("E5"), sr, 0.9, ring=0.12, rng=rng), 0.035, sr, 0.35)
    return _room(x, sr, wet=0.15)[:n]


def miss(sr):
    """A blob splats on the floor: a dull thud, a burst of noise whose brightness drains away
    fast, and a couple of tiny drips. Kept low-passed so it never turns harsh."""
    rng = random.Random(41)
    n = _n(0.3, sr)
    tf = env.glide(150.0, 55.0, n, sr, 0.08)
    thud = osc.sine(tf, n, sr)
    te = env.perc(n, sr, 0.002, 0.05)
    cut = env.glide(2400.0, 280.0, n, sr, 0.14)
    splat = filters.svf(osc.noise(n, rng), cut, sr, 1.2, "lp")
    se = env.perc(n, sr, 0.002, 0.055)
    grain = env.smooth_random(n, sr, 300.0, rng, 0.6)
    x = [0.8 * thud[i] * te[i] + 1.6 * splat[i] * se[i] * (1.0 + grain[i]) for i in range(n)]
    for t, f0, g in ((0.07, 520.0, 0.16), (0.13, 700.0, 0.11), (0.19, 610.0, 0.07)):
        m = _n(0.04, sr)
        drip = osc.sine(env.glide(f0, f0 * 1.7, m, sr, 0.02), m, sr)
        de = env.perc(m, sr, 0.001, 0.008)
        _add(x, [a * b for a, b in zip(drip, de)], t, sr, g)
    return filters.lowpass1(x, 3500.0, sr)


def celebration(sr):
    """Level done: a quick horn fanfare up to a held major chord, bells sparkling over the top."""
    rng = random.Random(53)
    n = _n(1.2, sr)
    x = [0.0] * n
    lead = [("G4", 0.0, 0.08), ("C5", 0.09, 0.08), ("E5", 0.18, 0.08), ("G5", 0.27, 0.08),
            ("C6", 0.36, 0.55)]
    for name, t, d in lead:
        _add(x, ins.brass(freq(name), d, sr, 0.8, rng), t, sr, 0.5)
        _add(x, ins.marimba(freq(name), sr, 0.8, rng=rng), t, sr, 0.45)
    for name in ("C5", "E5", "G5"):
        _add(x, ins.brass(freq(name), 0.5, sr, 0.6, rng), 0.36, sr, 0.28)
    _add(x, ins.bass(freq("C3"), 0.5, sr, 0.8), 0.36, sr, 0.4)
    sparkle = ["C7", "G6", "E7", "D7", "A6", "G7", "E7", "C7", "G6", "D7"]
    for k, name in enumerate(sparkle):
        t = 0.38 + 0.055 * k + rng.uniform(-0.012, 0.012)
        _add(x, ins.glock(freq(name), sr, 0.55 - 0.03 * k, ring=0.25, rng=rng), t, sr, 0.22)
    e = env.line([(0.0, 1.0), (0.95, 1.0), (1.2, 0.0)], n, sr)
    x = [a * b for a, b in zip(x, e)]
    return _room(x, sr, wet=0.25, size=0.6)[:n]


def more_cream(sr):
    """The dispenser refills: bubbles rising in pitch over an upward whoosh."""
    rng = random.Random(67)
    n = _n(0.5, sr)
    cut = env.glide(350.0, 3800.0, n, sr, 0.42)
    wh = filters.svf(osc.noise(n, rng), cut, sr, 3.0, "bp")
    we = env.line([(0.0, 0.0), (0.05, 0.25), (0.3, 0.6), (0.45, 0.15), (0.5, 0.0)], n, sr)
    x = [1.4 * a * b for a, b in zip(wh, we)]
    t = 0.0
    while t < 0.4:
        f0 = 260.0 * 2.0 ** (t / 0.4 * 2.0) * rng.uniform(0.92, 1.08)
        m = _n(0.05, sr)
        bf = env.glide(f0, f0 * 1.8, m, sr, 0.03)
        b = osc.sine(bf, m, sr)
        be = env.perc(m, sr, 0.0015, 0.014)
        _add(x, [p * q for p, q in zip(b, be)], t, sr, 0.55 + 0.25 * rng.random())
        t += 0.034 + 0.012 * rng.random()
    _add(x, ins.glock(freq("G6"), sr, 0.6, ring=0.12, rng=rng), 0.38, sr, 0.25)
    return _room(x, sr, wet=0.15)[:n]


def fake_hit(sr):
    """A fake cake: a hollow comic bonk, then a short soft buzz sagging in pitch. Gentle: a
    raspberry, not an alarm."""
    rng = random.Random(79)
    n = _n(0.4, sr)
    bf = env.glide(420.0, 230.0, n, sr, 0.09)
    b1 = osc.sine(bf, n, sr)
    b2 = osc.sine([2.3 * v for v in bf], n, sr)
    be = env.perc(n, sr, 0.001, 0.07)
    be2 = env.perc(n, sr, 0.001, 0.025)
    x = [0.9 * b1[i] * be[i] + 0.3 * b2[i] * be2[i] for i in range(n)]
    m = n - _n(0.1, sr)
    zf = [v * 2.0 ** (0.15 * math.sin(2 * math.pi * 7.0 * i / sr) / 12.0)
          for i, v in enumerate(env.glide(196.0, 150.0, m, sr, 0.28))]
    # Two squares a hair apart beat slowly against each other: a kazoo rather than a beeper.
    buzz = [a + c for a, c in zip(osc.square(zf, m, sr),
                                  osc.square([v * 1.006 for v in zf], m, sr))]
    buzz = filters.svf(buzz, 900.0, sr, 0.7)
    ze = env.line([(0.0, 0.0), (0.02, 1.0), (0.2, 0.7), (0.3, 0.0)], m, sr)
    _add(x, [a * b for a, b in zip(buzz, ze)], 0.1, sr, 0.16)
    return _room(x, sr, wet=0.12)[:n]


def game_over(sr):
    """Game over: a gentle falling phrase, a bittersweet minor-four chord, and home to major.
    Sympathetic ("next time!"), never scary."""
    rng = random.Random(97)
    n = _n(1.4, sr)
    x = [0.0] * n
    for name, t in (("G5", 0.0), ("E5", 0.16), ("C5", 0.32)):
        _add(x, ins.marimba(freq(name), sr, 0.8, rng=rng), t, sr, 0.6)
        _add(x, ins.whistle(freq(name), 0.14, sr, 0.7, rng), t, sr, 0.35)
    _add(x, ins.whistle(freq("Ab4"), 0.36, sr, 0.75, rng), 0.48, sr, 0.5)
    _add(x, ins.whistle(freq("G4"), 0.5, sr, 0.75, rng), 0.88, sr, 0.5)
    _add(x, ins.marimba(freq("G4"), sr, 0.5, rng=rng), 0.88, sr, 0.35)
    for name in ("F3", "C4", "Ab4"):
        _add(x, ins.pad(freq(name), 0.36, sr, 0.7, rng), 0.48, sr, 0.3)
    for name in ("C3", "G3", "E4"):
        _add(x, ins.pad(freq(name), 0.42, sr, 0.7, rng), 0.88, sr, 0.3)
    _add(x, ins.bass(freq("F2"), 0.36, sr, 0.7), 0.48, sr, 0.3)
    _add(x, ins.bass(freq("C2"), 0.42, sr, 0.7), 0.88, sr, 0.3)
    e = env.line([(0.0, 1.0), (1.15, 1.0), (1.4, 0.0)], n, sr)
    x = [a * b for a, b in zip(x, e)]
    return _room(x, sr, wet=0.25, size=0.6)[:n]


# name -> (function, fade in seconds, fade out seconds). Tap and click must speak at once.
EFFECTS = {
    "click": (click, 0.0008, 0.005),
    "run_start": (run_start, 0.005, 0.03),
    "tap": (tap, 0.0008, 0.005),
    "fill": (fill, 0.005, 0.02),
    "miss": (miss, 0.005, 0.02),
    "celebration": (celebration, 0.005, 0.01),
    "more_cream": (more_cream, 0.005, 0.01),
    "fake_hit": (fake_hit, 0.005, 0.02),
    "game_over": (game_over, 0.005, 0.01),
}
