"""Filters and small effects. Inputs and outputs are lists of floats."""
import math


def lowpass1(x, cutoff, sr):
    """One-pole low-pass: a gentle 6 dB/octave softening."""
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / sr)
    y, out = 0.0, [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def highpass1(x, cutoff, sr):
    lp = lowpass1(x, cutoff, sr)
    return [a - b for a, b in zip(x, lp)]


def svf(x, cutoff, sr, q=0.707, mode="lp"):
    """State-variable filter (trapezoidal, stays stable while the cutoff moves every sample).

    `cutoff` is a number or a per-sample list, so sweeps come for free. mode: lp, bp or hp.
    """
    n = len(x)
    out = [0.0] * n
    k = 1.0 / q
    ic1 = ic2 = 0.0
    fixed = isinstance(cutoff, (int, float))
    limit = sr * 0.49
    if fixed:
        g = math.tan(math.pi * min(cutoff, limit) / sr)
        a1 = 1.0 / (1.0 + g * (g + k))
    tan, pi = math.tan, math.pi
    for i in range(n):
        if not fixed:
            g = tan(pi * min(cutoff[i], limit) / sr)
            a1 = 1.0 / (1.0 + g * (g + k))
        v0 = x[i]
        v1 = a1 * (ic1 + g * (v0 - ic2))
        v2 = ic2 + g * v1
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "lp":
            out[i] = v2
        elif mode == "bp":
            out[i] = v1
        else:
            out[i] = v0 - k * v1 - v2
    return out


def dc_block(x, sr, cutoff=15.0):
    """Removes DC and sub-bass rumble below hearing."""
    r = math.exp(-2.0 * math.pi * cutoff / sr)
    out = [0.0] * len(x)
    px = py = 0.0
    for i, v in enumerate(x):
        py = v - px + r * py
        px = v
        out[i] = py
    return out


def reverb(x, sr, size=0.7, damp=0.35, spread=1.0):
    """Small room reverb (four damped combs into two all-passes); returns the wet signal only.

    Delay lengths are the usual mutually prime set, scaled for the sample rate and `spread`.
    """
    scale = sr / 44100.0 * spread
    comb_len = [int(d * scale) for d in (1116, 1188, 1277, 1356)]
    ap_len = [int(d * scale) for d in (556, 441)]
    fb = 0.7 + 0.28 * size
    n = len(x)
    wet = [0.0] * n
    for L in comb_len:
        buf = [0.0] * L
        j = 0
        store = 0.0
        d1, d2 = damp, 1.0 - damp
        for i in range(n):
            o = buf[j]
            store = o * d2 + store * d1
            buf[j] = x[i] * 0.25 + store * fb
            wet[i] += o
            j += 1
            if j == L:
                j = 0
    for L in ap_len:
        buf = [0.0] * L
        j = 0
        for i in range(n):
            b = buf[j]
            v = wet[i]
            buf[j] = v + b * 0.5
            wet[i] = b - v
            j += 1
            if j == L:
                j = 0
    return wet


def echo(x, sr, delay, feedback=0.35, cutoff=3000.0, extra=0.0):
    """Feedback delay with a low-pass in the loop, so each repeat is softer and duller.
    Returns the echoes only; `extra` seconds of room are added for the tail."""
    d = max(1, int(delay * sr))
    n = len(x) + int(extra * sr)
    src = x + [0.0] * (n - len(x))
    out = [0.0] * n
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / sr)
    lp = 0.0
    for i in range(d, n):
        lp += a * (src[i - d] + feedback * out[i - d] - lp)
        out[i] = lp
    return out


def circular(x, process, warmup):
    """Runs `process` over a loop as if it had been playing forever: the last `warmup` samples go
    in front so filter and reverb tails wrap round into the start, then that prefix is dropped."""
    n = len(x)
    w = min(n, warmup)
    y = process(x[n - w:] + x)
    return y[w:w + n]


def soft_clip(x, drive=1.0):
    """tanh saturation, normalised so small signals pass at unity gain."""
    t = math.tanh
    return [t(v * drive) / drive for v in x]
