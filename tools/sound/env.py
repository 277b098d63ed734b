"""Envelopes and curves, as per-sample lists."""
import math


def adsr(n, sr, attack=0.005, decay=0.1, sustain=0.7, release=0.1, gate=None):
    """Attack-decay-sustain-release. `gate` is when the key is let go (seconds); default: so the
    release ends exactly at the last sample. Decay and release are exponential, as real sounds
    are."""
    a = max(1, int(attack * sr))
    rel = max(1, int(release * sr))
    g = n - rel if gate is None else min(n, int(gate * sr))
    dk = math.exp(-1.0 / max(1.0, decay * sr / 4.0))  # reaches sustain to ~2% within `decay`
    rk = math.exp(-1.0 / max(1.0, rel / 5.0))
    out = [0.0] * n
    level = 0.0
    for i in range(n):
        if i < g:
            if i < a:
                level = (i + 1) / a
            else:
                level = sustain + (level - sustain) * dk
        else:
            level *= rk
        out[i] = level
    # A release that has not reached silence by the end is ramped out rather than cut.
    tail = min(n, max(1, int(0.003 * sr)))
    for j in range(tail):
        out[n - 1 - j] *= j / tail
    return out


def perc(n, sr, attack=0.001, tau=0.1):
    """Struck-sound envelope: a short linear rise, then an exponential fall (time constant tau)."""
    a = max(1, int(attack * sr))
    k = math.exp(-1.0 / (tau * sr))
    out = [0.0] * n
    g = 1.0
    for i in range(n):
        if i < a:
            out[i] = (i + 1) / a
        else:
            out[i] = g
            g *= k
    return out


def line(points, n, sr):
    """Piecewise-linear curve through (seconds, value) points; flat before and after."""
    out = [0.0] * n
    pts = sorted(points)
    j = 0
    for i in range(n):
        t = i / sr
        while j + 1 < len(pts) and pts[j + 1][0] <= t:
            j += 1
        t0, v0 = pts[j]
        if j + 1 < len(pts) and t >= t0:
            t1, v1 = pts[j + 1]
            out[i] = v0 + (v1 - v0) * (t - t0) / (t1 - t0)
        else:
            out[i] = v0 if t >= t0 else pts[0][1]
    return out


def glide(f0, f1, n, sr, time):
    """Exponential pitch sweep from f0 to f1 over `time` seconds, then held: pitch is heard in
    ratios, so an exponential glide sounds even where a linear one would rush at the end."""
    m = max(1, int(time * sr))
    r = math.log(f1 / f0)
    return [f0 * math.exp(r * min(1.0, i / m)) for i in range(n)]


def smooth_random(n, sr, rate, rng, depth=1.0):
    """A slowly wandering value (linear between random points `rate` times a second)."""
    step = max(1, int(sr / rate))
    pts = [rng.uniform(-1.0, 1.0) for _ in range(n // step + 2)]
    return [depth * (pts[i // step] + (pts[i // step + 1] - pts[i // step]) * (i % step) / step)
            for i in range(n)]
