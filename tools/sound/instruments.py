"""The instruments: each function returns one note as a list of samples, peak around 1.

f is in Hz, dur in seconds (how long the key is held, for instruments that sustain), vel 0..1.
Noise comes from a random.Random passed in, so every render is identical.
"""
import math

import env
import filters
import osc


def _n(seconds, sr):
    return max(1, int(seconds * sr))


def _mul(a, b):
    return [x * y for x, y in zip(a, b)]


def _mix(*parts):
    """Sums (gain, signal) pairs of any lengths."""
    n = max(len(s) for _, s in parts)
    out = [0.0] * n
    for g, s in parts:
        for i, v in enumerate(s):
            out[i] += g * v
    return out


def glock(f, sr, vel=1.0, ring=1.2, rng=None):
    """Glockenspiel / bell: the inharmonic partials of a struck bar, the high ones dying first."""
    n = _n(ring * 1.6, sr)
    parts = [(1.0, 1.0, ring), (2.756, 0.30 * vel, ring * 0.35), (5.404, 0.12 * vel, ring * 0.15),
             (8.933, 0.05 * vel, ring * 0.07)]
    s = osc.additive(f, n, sr, parts, rng)
    a = _n(0.0012, sr)
    for i in range(a):
        s[i] *= (i + 1) / a
    return [v * vel for v in s]


def music_box(f, sr, vel=1.0, ring=1.6, rng=None):
    """Music-box comb: nearly harmonic, with a twin tine a hair sharp for a gentle shimmer."""
    n = _n(ring * 1.5, sr)
    parts = [(1.0, 1.0, ring), (1.0025, 0.35, ring * 0.8), (2.0, 0.18, ring * 0.3),
             (3.01, 0.08, ring * 0.12), (5.93, 0.04, ring * 0.05)]
    s = osc.additive(f, n, sr, parts, rng)
    a = _n(0.0015, sr)
    for i in range(a):
        s[i] *= (i + 1) / a
    return [v * vel / 1.3 for v in s]


def marimba(f, sr, vel=1.0, ring=None, rng=None):
    """Marimba: fundamental plus the tuned fourth-harmonic overtone, and a soft mallet knock.
    Low bars ring longer than high ones, as on the real thing."""
    if ring is None:
        ring = 0.45 * (440.0 / f) ** 0.35
    n = _n(ring * 6.0, sr)
    bright = 0.25 + 0.35 * vel
    parts = [(1.0, 1.0, ring), (3.99, 0.22 * bright, ring * 0.22),
             (9.9, 0.05 * bright, ring * 0.06)]
    s = osc.additive(f, n, sr, parts, rng)
    a = _n(0.0015, sr)
    for i in range(a):
        s[i] *= (i + 1) / a
    if rng is not None:
        k = _n(0.006, sr)
        knock = filters.svf(osc.noise(k, rng), min(6000.0, f * 6), sr, 0.8, "bp")
        ke = env.perc(k, sr, 0.0005, 0.0015)
        for i in range(k):
            s[i] += 0.25 * vel * knock[i] * ke[i]
    return [v * vel for v in s]


def pluck(f, sr, vel=1.0, ring=0.6, dur=None, rng=None, tone=0.5):
    """Plucked string (Karplus-Strong) with fractional-delay tuning so high notes stay in tune.
    `tone` 0..1 sets how bright the pluck starts; `dur` damps the string when the note ends."""
    n = _n(ring * 3.0 if dur is None else dur + 0.08, sr)
    period = sr / f - 0.5  # the averaging filter adds half a sample of delay
    L = int(period)
    frac = period - L
    if frac < 0.1:  # keep the all-pass coefficient in a well-behaved range
        L -= 1
        frac += 1.0
    c = (1.0 - frac) / (1.0 + frac)
    burst = osc.noise(L, rng)
    burst = filters.lowpass1(burst, 500.0 + 7000.0 * tone * vel, sr)
    m = sum(burst) / L
    buf = [v - m for v in burst]
    # Loss per trip round the loop, set so the note decays by 60 dB in ~ring seconds.
    loss = 10.0 ** (-3.0 / (ring * f))
    out = [0.0] * n
    j = 0
    prev = 0.0
    ap_x = ap_y = 0.0
    damp_at = n if dur is None else _n(dur, sr)
    for i in range(n):
        cur = buf[j]
        out[i] = cur
        avg = 0.5 * (cur + prev) * loss
        prev = cur
        y = c * avg + ap_x - c * ap_y
        ap_x, ap_y = avg, y
        if i >= damp_at:
            y *= 0.93
        buf[j] = y
        j += 1
        if j == L:
            j = 0
    peak = max(1e-9, max(abs(v) for v in out[: min(n, L * 4)]))
    return [v * vel / peak for v in out]


def bass(f, dur, sr, vel=1.0, rng=None):
    """Round, soft bass: a sine body with a low-passed saw on top whose filter closes quickly,
    so each note has a little pluck and then just warmth."""
    n = _n(dur + 0.12, sr)
    body = osc.sine(f, n, sr)
    edge = osc.saw(f, n, sr)
    cut = [f * 1.5 + f * 7.0 * math.exp(-i / (0.05 * sr)) for i in range(n)]
    edge = filters.svf(edge, cut, sr, 0.8)
    e = env.adsr(n, sr, 0.004, 0.18, 0.65, 0.1, gate=dur)
    return [vel * e[i] * (0.8 * body[i] + 0.45 * edge[i]) for i in range(n)]


def pad(f, dur, sr, vel=1.0, rng=None, cutoff=1400.0):
    """Soft chorused pad: three slightly detuned saws through a low-pass, slow swell."""
    n = _n(dur + 0.35, sr)
    acc = [0.0] * n
    for cents, ph in ((-7.0, 0.0), (0.0, 0.33), (6.0, 0.71)):
        fr = osc.vibrato(f * 2.0 ** (cents / 1200.0), n, sr, 0.25 + cents * 0.01, 3.0)
        w = osc.saw(fr, n, sr, ph)
        for i in range(n):
            acc[i] += w[i]
    acc = filters.svf(acc, min(cutoff, f * 6.0), sr, 0.6)
    e = env.adsr(n, sr, 0.12, 0.3, 0.8, 0.3, gate=dur)
    return [vel * 0.45 * a * b for a, b in zip(acc, e)]


def whistle(f, dur, sr, vel=1.0, rng=None):
    """Ocarina-like lead: almost a pure tone, a touch of breath, vibrato that blooms late."""
    n = _n(dur + 0.1, sr)
    fr = osc.vibrato(f, n, sr, 5.6, 14.0, delay=0.12, ramp=0.2)
    tone = osc.sine(fr, n, sr)
    h2 = osc.sine([2.0 * v for v in fr], n, sr)
    h3 = osc.sine([3.0 * v for v in fr], n, sr)
    breath = filters.svf(osc.noise(n, rng), f * 2.0, sr, 2.0, "bp")
    e = env.adsr(n, sr, 0.025, 0.12, 0.8, 0.08, gate=dur)
    return [vel * e[i] * (tone[i] + 0.12 * h2[i] + 0.05 * h3[i] + 0.05 * breath[i])
            for i in range(n)]


def brass(f, dur, sr, vel=1.0, rng=None):
    """Toy horn for fanfares: a saw whose filter opens on the attack, with a little vibrato."""
    n = _n(dur + 0.15, sr)
    fr = osc.vibrato(f, n, sr, 6.0, 10.0, delay=0.08, ramp=0.1)
    s = osc.saw(fr, n, sr)
    cut = [f * (2.0 + 4.0 * min(1.0, i / (0.03 * sr)) * math.exp(-i / (0.25 * sr)) + 1.5)
           for i in range(n)]
    s = filters.svf(s, cut, sr, 0.9)
    e = env.adsr(n, sr, 0.015, 0.15, 0.75, 0.12, gate=dur)
    return [vel * 0.9 * a * b for a, b in zip(s, e)]


# Percussion. Kept light and rounded: this is a toy box, not a drum kit.

def kick(sr, vel=1.0, rng=None):
    n = _n(0.35, sr)
    fr = env.glide(140.0, 48.0, n, sr, 0.09)
    s = osc.sine(fr, n, sr)
    e = env.perc(n, sr, 0.001, 0.11)
    return [vel * a * b for a, b in zip(s, e)]


def clap(sr, vel=1.0, rng=None):
    """Soft hand clap: three quick bursts of band-passed noise then a short tail."""
    n = _n(0.25, sr)
    nz = filters.svf(osc.noise(n, rng), 1500.0, sr, 1.1, "bp")
    e = [0.0] * n
    for k, t0 in enumerate((0.0, 0.009, 0.019)):
        s0 = int(t0 * sr)
        tau = 0.005 if k < 2 else 0.06
        for i in range(s0, n):
            e[i] = max(e[i], math.exp(-(i - s0) / (tau * sr)))
    a = _n(0.0008, sr)
    for i in range(a):
        e[i] *= (i + 1) / a
    return [vel * 1.6 * x * y for x, y in zip(nz, e)]


def hat(sr, vel=1.0, rng=None, open_=False):
    n = _n(0.2 if open_ else 0.06, sr)
    nz = filters.svf(osc.noise(n, rng), 7000.0, sr, 0.9, "hp")
    nz = filters.lowpass1(nz, 12000.0, sr)
    e = env.perc(n, sr, 0.0005, 0.05 if open_ else 0.012)
    return [vel * x * y for x, y in zip(nz, e)]


def shaker(sr, vel=1.0, rng=None):
    n = _n(0.09, sr)
    nz = filters.svf(osc.noise(n, rng), 5500.0, sr, 1.4, "bp")
    e = env.line([(0.0, 0.0), (0.012, 1.0), (0.03, 0.35), (0.09, 0.0)], n, sr)
    return [vel * 1.5 * x * y for x, y in zip(nz, e)]


def woodblock(f, sr, vel=1.0, rng=None):
    n = _n(0.12, sr)
    s = osc.additive(f, n, sr, [(1.0, 1.0, 0.035), (2.7, 0.3, 0.012)])
    a = _n(0.0006, sr)
    for i in range(a):
        s[i] *= (i + 1) / a
    return [vel * v for v in s]


def tambourine(sr, vel=1.0, rng=None):
    """Jingles: a few inharmonic high tones plus bright noise, dying quickly."""
    n = _n(0.15, sr)
    j = osc.additive(1.0, n, sr, [(5100.0, 0.4, 0.04), (6830.0, 0.3, 0.035), (8210.0, 0.25, 0.03),
                                   (9750.0, 0.2, 0.025)], rng)
    nz = filters.svf(osc.noise(n, rng), 8000.0, sr, 0.8, "hp")
    e = env.perc(n, sr, 0.002, 0.035)
    return [vel * (0.6 * a + 0.7 * b * c) for a, b, c in zip(j, nz, e)]
