"""Writing and measuring 16-bit mono WAV files."""
import math
import struct
import wave


def db(v):
    return 20.0 * math.log10(max(v, 1e-12))


def remove_dc(x):
    m = sum(x) / len(x)
    return [v - m for v in x]


def centre(x):
    """Removes any DC left after fading, with a smooth bump rather than a constant, so the
    faded ends stay exactly at zero."""
    n = len(x)
    w = [math.sin(math.pi * (i + 0.5) / n) ** 2 for i in range(n)]
    k = sum(x) / sum(w)
    return [v - k * c for v, c in zip(x, w)]


def fade(x, sr, fade_in=0.005, fade_out=0.005):
    """Raised-cosine fades: no click at either end even if the sound does not start from zero."""
    n = len(x)
    y = list(x)
    a = int(fade_in * sr)
    for i in range(min(a, n)):
        y[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    b = int(fade_out * sr)
    for i in range(min(b, n)):
        y[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return y


def to_pcm16(x):
    out = []
    for v in x:
        s = int(round(v * 32767.0))
        out.append(32767 if s > 32767 else -32768 if s < -32768 else s)
    return out


def write(path, x, sr):
    pcm = to_pcm16(x)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(struct.pack("<%dh" % len(pcm), *pcm))


def read(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1
        sr = w.getframerate()
        raw = w.readframes(w.getnframes())
    pcm = struct.unpack("<%dh" % (len(raw) // 2), raw)
    return [v / 32768.0 for v in pcm], sr


def stats(x, sr):
    n = len(x)
    peak = max(abs(v) for v in x)
    rms = math.sqrt(sum(v * v for v in x) / n)
    dc = sum(x) / n
    steps = sorted(abs(x[i + 1] - x[i]) for i in range(n - 1))
    # Onset: first sample reaching a tenth of the peak (how quickly the sound speaks).
    onset = next(i for i, v in enumerate(x) if abs(v) >= 0.1 * peak)
    half = next(i for i, v in enumerate(x) if abs(v) >= 0.5 * peak)
    # For loops: the jump from the last sample to the first, against the steps just either side
    # of the join (a click would stand out from its neighbours).
    w = min(n // 4, int(0.005 * sr))
    near = [abs(x[i + 1] - x[i]) for i in list(range(n - 1 - w, n - 1)) + list(range(0, w))]
    return {
        "seconds": n / sr,
        "peak_db": db(peak),
        "rms_db": db(rms),
        "dc": dc,
        "onset_ms": 1000.0 * onset / sr,
        "half_ms": 1000.0 * half / sr,
        "first": x[0],
        "last": x[-1],
        "seam_step": abs(x[0] - x[-1]),
        "near_seam_max": max(near),
        "step_p99": steps[int(0.99 * (len(steps) - 1))],
        "step_max": steps[-1],
    }
