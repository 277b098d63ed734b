"""Oscillators: plain lists of floats, one per sample.

A frequency is either a number or a list with one value per sample (for glides and vibrato).
Saw and square use PolyBLEP corrections so high notes do not alias into harsh whistles.
"""
import math

TAU = 2.0 * math.pi


def phases(freq, n, sr, phase=0.0):
    """Running phase in cycles (0..1) for a constant or per-sample frequency."""
    out = [0.0] * n
    p = phase % 1.0
    if isinstance(freq, (int, float)):
        inc = freq / sr
        for i in range(n):
            out[i] = p
            p += inc
            if p >= 1.0:
                p -= 1.0
    else:
        for i in range(n):
            out[i] = p
            p += freq[i] / sr
            p -= math.floor(p)
    return out


def _increments(freq, n, sr):
    if isinstance(freq, (int, float)):
        return [freq / sr] * n
    return [f / sr for f in freq[:n]]


def sine(freq, n, sr, phase=0.0):
    s = math.sin
    return [s(TAU * p) for p in phases(freq, n, sr, phase)]


def triangle(freq, n, sr, phase=0.0):
    # Naive is fine: its harmonics fall off as 1/k^2, so aliasing stays far below hearing.
    return [4.0 * abs(p - 0.5) - 1.0 for p in phases(freq, n, sr, phase + 0.25)]


def _blep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def saw(freq, n, sr, phase=0.0):
    ph = phases(freq, n, sr, phase)
    inc = _increments(freq, n, sr)
    return [2.0 * p - 1.0 - _blep(p, dt) for p, dt in zip(ph, inc)]


def square(freq, n, sr, phase=0.0, width=0.5):
    ph = phases(freq, n, sr, phase)
    inc = _increments(freq, n, sr)
    out = [0.0] * n
    for i in range(n):
        p, dt = ph[i], inc[i]
        v = 1.0 if p < width else -1.0
        v += _blep(p, dt)
        q = p - width
        if q < 0.0:
            q += 1.0
        v -= _blep(q, dt)
        out[i] = v
    return out


def noise(n, rng):
    u = rng.random
    return [2.0 * u() - 1.0 for _ in range(n)]


def vibrato(freq, n, sr, rate=5.5, cents=15.0, delay=0.0, ramp=0.15):
    """Per-sample frequency with a vibrato that fades in after `delay` seconds, as players do."""
    out = [0.0] * n
    d0, r = int(delay * sr), max(1, int(ramp * sr))
    w = TAU * rate / sr
    for i in range(n):
        depth = 0.0 if i < d0 else min(1.0, (i - d0) / r)
        out[i] = freq * 2.0 ** (cents * depth * math.sin(w * i) / 1200.0)
    return out


def additive(freq, n, sr, partials, phase_rng=None):
    """Sum of sine partials, each (ratio, amplitude, decay seconds or None for steady).

    Higher partials of struck bars and bells die faster than the fundamental; giving each its own
    decay is what makes a bell read as a bell rather than an organ.
    """
    out = [0.0] * n
    s, e = math.sin, math.exp
    for ratio, amp, tau in partials:
        f = freq * ratio
        if f >= sr * 0.45 or amp == 0.0:
            continue
        w = TAU * f / sr
        ph = TAU * phase_rng.random() if phase_rng else 0.0
        if tau is None:
            for i in range(n):
                out[i] += amp * s(w * i + ph)
        else:
            k = e(-1.0 / (tau * sr))
            g = amp
            # Stop once a partial is inaudible; saves most of the work on long notes.
            stop = min(n, int(tau * sr * 9.0) + 1)
            for i in range(stop):
                out[i] += g * s(w * i + ph)
                g *= k
    return out
