"""Loudness as players hear it: integrated loudness (ITU-R BS.1770, in LUFS) and true peak (dBTP).

The generator levels every sound with these, so effects and songs sit at steady targets however
dense or sparse each one is. loudness_table.py checks the shipped files with ffmpeg's own meter.
"""
import math

# Targets: songs sit under the effects, and nothing comes near full scale between samples, where
# a lossy encoder or a resampler would clip.
SONG_LUFS = -20.0
EFFECT_LUFS = -17.0
TRUE_PEAK_DB = -1.0
# The meter needs one 400 ms block; shorter effects are measured padded with silence to that.
BLOCK_SECONDS = 0.4


def _biquad(x, b, a):
    b0, b1, b2 = b
    a1, a2 = a
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def _k_filters(sr):
    """The two K-weighting stages (a high shelf for the head, a high-pass below 38 Hz), made for
    any sample rate from the analogue prototypes the standard's 48 kHz coefficients come from."""
    k = math.tan(math.pi * 1681.974450955533 / sr)
    vh = 10.0 ** (3.999843853973347 / 20.0)
    vb = vh ** 0.4996667741545416
    q = 0.7071752369554196
    a0 = 1.0 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
             (vh - vb * k / q + k * k) / a0), (2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    k = math.tan(math.pi * 38.13547087602444 / sr)
    q = 0.5003270373238773
    a0 = 1.0 + k / q + k * k
    high_pass = (1.0, -2.0, 1.0), (2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    return shelf, high_pass


def integrated(x, sr):
    """Gated integrated loudness in LUFS of a mono signal (-70 for silence)."""
    n = max(len(x), int(round(BLOCK_SECONDS * sr)))
    y = list(x) + [0.0] * (n - len(x))
    for b, a in _k_filters(sr):
        y = _biquad(y, b, a)
    block, step = int(round(BLOCK_SECONDS * sr)), int(round(BLOCK_SECONDS * sr / 4))
    acc = [0.0]
    for v in y:
        acc.append(acc[-1] + v * v)
    powers = [(acc[s + block] - acc[s]) / block for s in range(0, n - block + 1, step)]

    def lufs(p):
        return -0.691 + 10.0 * math.log10(p) if p > 0.0 else -math.inf

    kept = [p for p in powers if lufs(p) > -70.0]
    if not kept:
        return -70.0
    relative = lufs(sum(kept) / len(kept)) - 10.0
    kept = [p for p in kept if lufs(p) > relative]
    return lufs(sum(kept) / len(kept))


_OVERSAMPLE = 4
_TAPS = 12  # input samples either side of each point between samples


def _interpolator():
    """Windowed-sinc phases for points a quarter, a half and three quarters between samples."""
    phases = []
    for p in range(1, _OVERSAMPLE):
        frac = p / _OVERSAMPLE
        taps = []
        for j in range(-_TAPS + 1, _TAPS + 1):
            t = j - frac
            w = 0.5 + 0.5 * math.cos(math.pi * t / (_TAPS + 1))
            taps.append(w * math.sin(math.pi * t) / (math.pi * t))
        phases.append(taps)
    return phases


def true_peak_db(x):
    """The highest level of the signal between samples as a 4x oversampling meter sees it.
    Only the stretches near the loudest samples can overshoot it, so only those are upsampled."""
    peak = max(abs(v) for v in x)
    if peak == 0.0:
        return -math.inf
    top = peak
    phases = _interpolator()
    n = len(x)
    for i in range(n - 1):
        if max(abs(x[i]), abs(x[i + 1])) < 0.5 * peak:
            continue
        for taps in phases:
            v = 0.0
            for j, c in enumerate(taps):
                v += c * x[(i - _TAPS + 1 + j) % n]
            top = max(top, abs(v))
    return 20.0 * math.log10(top)


def level(x, sr, target_lufs):
    """Scales x to target_lufs, or less where the true peak would pass TRUE_PEAK_DB.
    Returns (scaled signal, loudness reached, true peak)."""
    lufs, peak = integrated(x, sr), true_peak_db(x)
    gain_db = min(target_lufs - lufs, TRUE_PEAK_DB - peak)
    g = 10.0 ** (gain_db / 20.0)
    return [v * g for v in x], lufs + gain_db, peak + gain_db
