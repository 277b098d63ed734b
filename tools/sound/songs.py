"""The four songs: seamless loops of whole bars, bakery / toy-box instruments.

Each song writes its parts into stems of a seq.Loop (notes wrap round the end of the loop), then
mixes them, with reverb worked out as if the loop had already been playing, so nothing about the
last sample tells it apart from any other.
"""
import random

import filters
import instruments as ins
from seq import Loop, chord, freq, midi, parse, voice


def _humanise(rng, vel, amount=0.06):
    return vel * (1.0 + rng.uniform(-amount, amount))


def _swing(beat, amount):
    """Pushes off-beat eighths later by `amount` beats: the bounce of a shuffle."""
    whole = int(beat)
    frac = beat - whole
    if abs(frac - 0.5) < 1e-6:
        return whole + 0.5 + amount
    return beat


def melody(loop, stem, text, play, rng, bar=0, vel=0.9, swing=0.0, transpose=0, gain=1.0):
    """Places a line written as 'C5:1 r:0.5 ...' starting at `bar`.
    `play(f, seconds, vel)` renders one note."""
    notes, _ = parse(text)
    start = bar * loop.beats_per_bar
    for beat, beats, name in notes:
        f = freq(midi(name) + transpose)
        v = _humanise(rng, vel)
        # Slightly louder on the beat, as a player would accent it.
        if abs(beat - round(beat)) < 1e-6:
            v *= 1.06
        loop.add(stem, play(f, loop.seconds(beats), v), _swing(start + beat, swing), gain)


def mixdown(loop, mix, reverb_size=0.7, reverb_wet=0.22, damp=0.4):
    """mix: stem -> (gain, reverb send). Returns the finished loop."""
    n = loop.length
    sr = loop.sr
    dry = [0.0] * n
    send = [0.0] * n
    for name, (gain, rv) in mix.items():
        s = loop.stems.get(name)
        if s is None:
            continue
        for i in range(n):
            v = s[i]
            dry[i] += gain * v
            send[i] += gain * rv * v
    wet = filters.circular(send, lambda x: filters.reverb(x, sr, reverb_size, damp), 4 * sr)
    out = [a + reverb_wet * b for a, b in zip(dry, wet)]
    return filters.circular(out, lambda x: filters.dc_block(x, sr), 2 * sr)


def _struck(fn, sr, rng, **kw):
    """A struck instrument as play(f, seconds, vel): it rings for as long as it rings."""
    return lambda f, seconds, vel: fn(f, sr, vel, rng=rng, **kw)


def _held(fn, sr, rng, **kw):
    """A held instrument as play(f, seconds, vel): the note lasts as written."""
    return lambda f, seconds, vel: fn(f, seconds, sr, vel, rng=rng, **kw)


def menu(sr):
    """A calm music-box waltz in F, 90 BPM, 3/4."""
    rng = random.Random(101)
    loop = Loop(sr, 90, 3, 8)
    chords = ["F", "Am", "Bb", "C", "F", "Dm", "Gm", "C7"]
    tune = ("C5:1 F5:1 A5:1  G5:1.5 F5:0.5 E5:1  D5:1 F5:1 Bb5:1  A5:2 G5:1 "
            "C6:1 A5:1 F5:1  A5:1.5 G5:0.5 F5:1  Bb5:1 G5:1 D5:1  E5:1.5 F5:0.5 G5:1")
    melody(loop, "box", tune, _struck(ins.music_box, sr, rng, ring=1.5), rng, vel=0.9)
    # A quiet marimba an octave down doubles the tune's first beats, for body.
    melody(loop, "low", tune, _struck(ins.marimba, sr, rng), rng, vel=0.5, transpose=-12)
    sparkle = "r:2 G6:0.5 C7:0.5"
    for b in (3, 7):
        melody(loop, "bell", sparkle, _struck(ins.glock, sr, rng, ring=0.8), rng, bar=b, vel=0.5)
    for b, sym in enumerate(chords):
        t = b * 3
        root = chord(sym, 2)[0]
        loop.add("bass", ins.bass(freq(root), loop.seconds(2.6), sr, _humanise(rng, 0.8)), t)
        tones = voice(sym, "A3", "A4")
        for beat in (1, 2):
            for k, m in enumerate(tones):
                loop.add("comp", ins.marimba(freq(m), sr, _humanise(rng, 0.45), rng=rng),
                         t + beat, 1.0, offset=0.006 * k)
        for m in voice(sym, "F3", "F4"):
            loop.add("pad", ins.pad(freq(m), loop.seconds(2.8), sr, 0.5, rng, cutoff=900.0), t)
        for beat in (1, 2):
            loop.add("perc", ins.shaker(sr, _humanise(rng, 0.35, 0.2), rng), t + beat)
        loop.add("perc", ins.shaker(sr, _humanise(rng, 0.2, 0.2), rng), t + 2.5)
    return mixdown(loop, {"box": (0.55, 0.35), "low": (0.45, 0.2), "bell": (0.6, 0.5),
                          "bass": (0.56, 0.0), "comp": (0.5, 0.25), "pad": (0.28, 0.3),
                          "perc": (1.0, 0.1)}, reverb_size=0.75, reverb_wet=0.3)


def _drums(loop, rng, bar, kick=(), clap=(), hats=(), shakers=(), tamb=(), swing=0.0,
           kick_vel=0.8):
    sr = loop.sr
    t0 = bar * loop.beats_per_bar
    for b in kick:
        loop.add("kick", ins.kick(sr, _humanise(rng, kick_vel, 0.05)), t0 + b)
    for b in clap:
        loop.add("clap", ins.clap(sr, _humanise(rng, 0.7, 0.08), rng), _swing(t0 + b, swing))
    for b in hats:
        loop.add("hat", ins.hat(sr, _humanise(rng, 0.5, 0.15), rng), _swing(t0 + b, swing))
    for b in shakers:
        accent = 1.0 if abs((b * 2) - round(b * 2)) < 1e-6 else 0.6
        loop.add("shaker", ins.shaker(sr, _humanise(rng, 0.45 * accent, 0.15), rng),
                 _swing(t0 + b, swing))
    for b in tamb:
        accent = 1.0 if abs((b % 1) - 0.5) < 1e-6 else 0.55
        loop.add("tamb", ins.tambourine(sr, _humanise(rng, 0.5 * accent, 0.15), rng),
                 _swing(t0 + b, swing))


def run_1(sr):
    """Bouncy marimba tune in C, 120 BPM: plucked off-beat chords, walking bass, light kit."""
    rng = random.Random(211)
    loop = Loop(sr, 120, 4, 8)
    chords = ["C", "Am", "F", "G", "C", "Am", "Dm", "G"]
    tune = ("E5:0.5 G5:0.5 C6:0.5 G5:0.5 E5:0.5 G5:0.5 A5:0.5 G5:0.5 "
            "E5:0.5 A5:0.5 C6:0.5 A5:0.5 G5:1 E5:1 "
            "F5:0.5 A5:0.5 C6:0.5 A5:0.5 F5:0.5 A5:0.5 G5:0.5 A5:0.5 "
            "B5:1 D6:0.5 B5:0.5 G5:1.5 r:0.5 "
            "E6:0.5 D6:0.5 C6:0.5 G5:0.5 E5:0.5 G5:0.5 C6:1 "
            "C6:0.5 B5:0.5 A5:0.5 E5:0.5 C5:0.5 E5:0.5 A5:1 "
            "F5:0.5 E5:0.5 D5:0.5 F5:0.5 A5:1 D6:1 "
            "B5:0.5 A5:0.5 G5:0.5 F5:0.5 D5:0.5 B4:0.5 G4:1")
    melody(loop, "lead", tune, _struck(ins.marimba, sr, rng), rng, vel=0.9)
    # Bells double the second half an octave up, so the tune lifts on its way round.
    second = " ".join(tune.split()[27:])
    melody(loop, "bell", second, _struck(ins.glock, sr, rng, ring=0.5), rng, bar=4, vel=0.5,
           transpose=12)
    for b, sym in enumerate(chords):
        t = b * 4
        root = chord(sym, 2)[0]
        if root < midi("E2"):
            root += 12
        fifth = root + 7
        for beat, m, d in ((0, root, 0.9), (1.5, root, 0.45), (2, fifth, 0.9), (3, root + 12, 0.45),
                           (3.5, fifth, 0.45)):
            loop.add("bass", ins.bass(freq(m), loop.seconds(d), sr, _humanise(rng, 0.85)), t + beat)
        tones = voice(sym, "G3", "G4")
        for beat in (0.5, 1.5, 2.5, 3.5):
            for k, m in enumerate(tones):
                loop.add("chords", ins.pluck(freq(m), sr, _humanise(rng, 0.6), ring=0.4,
                                             dur=0.16, rng=rng, tone=0.35), t + beat, 1.0,
                         offset=0.007 * k)
        kick = (0, 2, 2.5) if b % 2 else (0, 2)
        _drums(loop, rng, b, kick=kick, clap=(1, 3), hats=(0.5, 1.5, 2.5, 3.5),
               shakers=[i * 0.25 for i in range(16)])
    return mixdown(loop, {"lead": (0.6, 0.25), "bell": (0.5, 0.45), "bass": (0.6, 0.0),
                          "chords": (1.2, 0.2), "kick": (0.65, 0.0), "clap": (1.2, 0.15),
                          "hat": (1.2, 0.05), "shaker": (0.35, 0.05)})


def run_2(sr):
    """A shuffling bell tune in G, 126 BPM, call and answer, bouncing octave bass."""
    rng = random.Random(307)
    loop = Loop(sr, 126, 4, 8)
    swing = 0.12
    chords = ["G", "D", "Em", "C", "G", "D7", "C", "D"]
    tune = ("B4:0.5 D5:0.5 G5:0.5 A5:0.5 B5:1 G5:1 "
            "A5:0.5 F#5:0.5 D5:0.5 F#5:0.5 A5:1 r:1 "
            "G5:0.5 B5:0.5 E6:0.5 D6:0.5 B5:1 G5:1 "
            "A5:0.5 G5:0.5 E5:0.5 G5:0.5 A5:1 r:1 "
            "D6:0.5 B5:0.5 G5:0.5 B5:0.5 D6:1 B5:1 "
            "C6:0.5 A5:0.5 F#5:0.5 A5:0.5 D6:1 C6:1 "
            "B5:0.5 A5:0.5 G5:0.5 E5:0.5 G5:0.5 A5:0.5 C6:1 "
            "B5:0.5 A5:0.5 F#5:0.5 D5:0.5 E5:0.5 F#5:0.5 A5:1")
    melody(loop, "lead", tune, _struck(ins.glock, sr, rng, ring=0.7), rng, vel=0.85, swing=swing)
    melody(loop, "body", tune, _struck(ins.pluck, sr, rng, ring=0.5, tone=0.5), rng, vel=0.7,
           swing=swing, transpose=-12)
    melody(loop, "answer", "r:2 D6:0.5 E6:0.5 F#6:1", _struck(ins.marimba, sr, rng), rng, bar=1,
           vel=0.8, swing=swing)
    melody(loop, "answer", "r:2 E6:0.5 D6:0.5 C6:1", _struck(ins.marimba, sr, rng), rng, bar=3,
           vel=0.8, swing=swing)
    for b, sym in enumerate(chords):
        t = b * 4
        root = chord(sym, 2)[0]
        if root < midi("E2"):
            root += 12
        for k in range(8):
            m = root if k % 2 == 0 else root + 12
            if k == 7:
                m = root + 7
            loop.add("bass", ins.bass(freq(m), loop.seconds(0.4), sr,
                                      _humanise(rng, 0.85 if k % 2 == 0 else 0.65)),
                     _swing(t + 0.5 * k, swing))
        tones = voice(sym, "B3", "B4")
        for beat in (0, 1.5, 3):
            for k, m in enumerate(tones):
                loop.add("stabs", ins.marimba(freq(m), sr, _humanise(rng, 0.55), rng=rng),
                         _swing(t + beat, swing), 1.0, offset=0.005 * k)
        _drums(loop, rng, b, kick=(0, 1.5, 2) if b % 4 != 3 else (0, 1.5, 2, 3.5),
               clap=(1, 3), hats=(0.5, 1.5, 2.5, 3.5), tamb=[i * 0.5 for i in range(8)],
               swing=swing)
        if b in (3, 7):
            for k, beat in enumerate((3.0, 3.5)):
                loop.add("wood", ins.woodblock(1200.0 - 250.0 * k, sr, 0.7),
                         _swing(t + beat, swing))
    return mixdown(loop, {"lead": (0.55, 0.3), "body": (1.4, 0.15), "answer": (0.45, 0.35),
                          "bass": (0.6, 0.0), "stabs": (0.32, 0.2), "kick": (0.56, 0.0),
                          "clap": (1.2, 0.15), "hat": (1.1, 0.05), "tamb": (0.67, 0.08),
                          "wood": (0.4, 0.2)})


def run_3(sr):
    """The liveliest: a whistled tune in D, 135 BPM, over running marimba and a steady kick."""
    rng = random.Random(401)
    loop = Loop(sr, 135, 4, 8)
    chords = ["D", "G", "Bm", "A", "D", "G", "Em", "A"]
    tune = ("F#5:1.5 A5:0.5 D6:1 A5:1 "
            "B5:1.5 A5:0.5 G5:1 D5:1 "
            "F#5:1 B5:1 D6:0.5 C#6:0.5 B5:1 "
            "C#6:1.5 B5:0.5 A5:2 "
            "A5:1 D6:1 F#6:1 E6:0.5 D6:0.5 "
            "D6:1.5 B5:0.5 G5:1 B5:1 "
            "G5:1 E5:0.5 G5:0.5 B5:1 E6:1 "
            "C#6:1 E6:0.5 C#6:0.5 A5:1 E5:1")
    melody(loop, "lead", tune, _held(ins.whistle, sr, rng), rng, vel=0.9)
    melody(loop, "bell", tune, _struck(ins.glock, sr, rng, ring=0.6), rng, vel=0.45, transpose=12)
    steps = [0, 1, 2, 1, 3, 1, 2, 1, 0, 1, 2, 1, 3, 2, 1, 2]
    for b, sym in enumerate(chords):
        t = b * 4
        tones = voice(sym, "D4", "D5")[:3]
        tones = tones + [tones[0] + 12]
        for k, s in enumerate(steps):
            v = 0.65 if k % 4 == 0 else 0.4
            loop.add("arp", ins.marimba(freq(tones[s]), sr, _humanise(rng, v), ring=0.25, rng=rng),
                     t + 0.25 * k)
        root = chord(sym, 2)[0]
        if root < midi("D2"):
            root += 12
        for beat, m in ((0, root), (1, root + 7), (2, root + 12), (3, root + 7)):
            loop.add("bass", ins.bass(freq(m), loop.seconds(0.8), sr, _humanise(rng, 0.85)),
                     t + beat)
        for m in voice(sym, "A3", "A4"):
            loop.add("pad", ins.pad(freq(m), loop.seconds(3.8), sr, 0.5, rng, cutoff=1100.0), t)
        _drums(loop, rng, b, kick=(0, 1, 2, 3), clap=(1, 3), hats=(0.5, 1.5, 2.5, 3.5),
               shakers=[i * 0.25 for i in range(16)], kick_vel=0.7)
    return mixdown(loop, {"lead": (0.5, 0.3), "bell": (0.35, 0.4), "arp": (0.33, 0.2),
                          "bass": (0.56, 0.0), "pad": (0.28, 0.3), "kick": (0.64, 0.0),
                          "clap": (1.4, 0.15), "hat": (1.2, 0.08), "shaker": (0.36, 0.05)})


SONGS = {"menu": menu, "run_1": run_1, "run_2": run_2, "run_3": run_3}
