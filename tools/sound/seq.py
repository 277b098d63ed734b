"""Tuning, note names and a tiny sequencer for loops made of whole bars."""
_PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58. Integers pass through."""
    if isinstance(name, int):
        return name
    pc = _PC[name[0].upper()]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pc


def freq(note):
    """Equal temperament, A4 = 440 Hz."""
    return 440.0 * 2.0 ** ((midi(note) - 69) / 12.0)


def transpose(note, semitones):
    return midi(note) + semitones


_QUALITY = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
            "maj7": (0, 4, 7, 11), "sus4": (0, 5, 7), "6": (0, 4, 7, 9), "add9": (0, 4, 7, 14)}


def chord(symbol, octave=4):
    """Chord symbol -> MIDI notes with the root in the given octave: 'Am' -> A4 C5 E5."""
    root = symbol[0]
    i = 1
    if i < len(symbol) and symbol[i] in "#b":
        root += symbol[i]
        i += 1
    base = midi(root + str(octave))
    return [base + s for s in _QUALITY[symbol[i:]]]


def voice(symbol, low, high):
    """The chord's tones (no doublings) placed inside [low, high), lowest first: a compact voicing
    so the accompaniment stays in one register instead of jumping with every root."""
    lo, hi = midi(low), midi(high)
    out = []
    for m in chord(symbol, 4):
        while m < lo:
            m += 12
        while m >= hi:
            m -= 12
        out.append(m)
    return sorted(set(out))


def parse(text):
    """'C5:1 r:0.5 E5:0.5 ...' -> ([(beat, beats, note)], total beats); 'r' is a rest."""
    out, t = [], 0.0
    for tok in text.split():
        name, dur = tok.split(":")
        d = float(dur)
        if name != "r":
            out.append((t, d, name))
        t += d
    return out, t


class Loop:
    """A loop of whole bars at a fixed tempo. Sounds are added modulo the loop length, so a note
    ringing past the last bar continues at the start: the join is as smooth as any other moment."""

    def __init__(self, sr, bpm, beats_per_bar, bars):
        self.sr = sr
        self.bpm = bpm
        self.beats_per_bar = beats_per_bar
        self.bars = bars
        self.beats = beats_per_bar * bars
        self.spb = 60.0 / bpm  # seconds per beat
        self.length = int(round(self.beats * self.spb * sr))
        self.stems = {}

    def seconds(self, beats):
        return beats * self.spb

    def sample(self, beat):
        return int(round(beat * self.spb * self.sr))

    def stem(self, name):
        if name not in self.stems:
            self.stems[name] = [0.0] * self.length
        return self.stems[name]

    def add(self, name, sig, beat, gain=1.0, offset=0.0):
        """Adds `sig` to stem `name` at `beat` (plus `offset` seconds), wrapping round the end."""
        buf = self.stem(name)
        n = self.length
        start = (self.sample(beat) + int(round(offset * self.sr))) % n
        m = len(sig)
        # Notes are rendered a little longer than they ring; ease the very end to zero anyway so a
        # cut-off tail can never tick.
        tail = min(m // 4, int(0.01 * self.sr))
        for i, v in enumerate(sig):
            if i >= m - tail:
                v *= (m - i) / tail
            buf[(start + i) % n] += gain * v
