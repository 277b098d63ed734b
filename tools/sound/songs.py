"""The four songs: seamless loops of whole bars, bakery / toy-box instruments.

A song is a form (sections of bars, each with its chords), the lines each section plays, and one
function per instrument group that plays a bar of the section it is in. A run lasts about a
minute, so each run song runs longer than that before it comes round again: an intro that also
serves as the breather between passes, the tune (A), the tune varied, a contrasting B part, a
quieter bridge that builds back up, and the tune in full. The last bar leads into the intro.

All parts are written into stems of a seq.Loop (notes wrap round the end of the loop), then
mixed, with reverb worked out as if the loop had already been playing, so nothing about the last
sample tells it apart from any other.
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


def form(*sections):
    """(name, chords) pairs -> [(name, first bar, chords)]: the sections, one after another."""
    out, bar = [], 0
    for name, chords in sections:
        out.append((name, bar, chords))
        bar += len(chords)
    return out


def run_form(intro, a, b, bridge):
    """The run songs' shape, from their chords: intro, A, A varied, B, bridge, A in full."""
    return form(("intro", intro), ("a", a), ("a2", a), ("b", b), ("bridge", bridge), ("a3", a))


# How hard the accompaniment of each run-song section plays: the intro and bridge hold back.
RUN_ENERGY = {"intro": 0.9, "a": 0.92, "a2": 0.92, "b": 1.0, "bridge": 0.75, "a3": 0.92}


def bars(song_form):
    return sum(len(chords) for _, _, chords in song_form)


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


def lines(loop, song_form, parts, rng, swing=0.0):
    """parts: section -> [(stem, line, play, vel, transpose)]: every section's tunes in place.
    Each line spans its whole section (rests included): a miscounted bar cannot shift the rest."""
    for name, start, chords in song_form:
        for stem, text, play, vel, transpose in parts.get(name, ()):
            beats = parse(text)[1]
            if abs(beats - len(chords) * loop.beats_per_bar) > 1e-6:
                raise ValueError("%s: a line of %g beats in %d bars: %s" %
                                 (name, beats, len(chords), text))
            melody(loop, stem, text, play, rng, bar=start, vel=vel, swing=swing,
                   transpose=transpose)


def tail(text, first, beats_per_bar):
    """The line from bar `first` on (cut at a bar line, which none of its notes may cross)."""
    out, beat = [], 0.0
    for tok in text.split():
        if beat >= first * beats_per_bar - 1e-6:
            out.append(tok)
        beat += float(tok.split(":")[1])
    return " ".join(out)


def from_bar(text, first, beats_per_bar):
    """The line with its bars before `first` made rests: a doubling that joins halfway."""
    return " ".join(["r:%g" % beats_per_bar] * first + [tail(text, first, beats_per_bar)])


def each_bar(song_form):
    """(section, bar, chord, index in section, is the section's last bar) for every bar."""
    for name, start, chords in song_form:
        for k, sym in enumerate(chords):
            yield name, start + k, sym, k, k == len(chords) - 1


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


def arrange(sr, seed, bpm, beats_per_bar, song_form, parts, play_bar, mix, swing=0.0, **reverb):
    """Renders a song: `parts(sr, rng)` gives its lines (see `lines`), `play_bar(loop, rng,
    section, bar, chord, index in section, is last)` plays the accompaniment of one bar."""
    rng = random.Random(seed)
    loop = Loop(sr, bpm, beats_per_bar, bars(song_form))
    lines(loop, song_form, parts(sr, rng), rng, swing)
    for section, bar, sym, k, last in each_bar(song_form):
        play_bar(loop, rng, section, bar, sym, k, last)
    return mixdown(loop, mix, **reverb)


def _struck(fn, sr, rng, **kw):
    """A struck instrument as play(f, seconds, vel): it rings for as long as it rings."""
    return lambda f, seconds, vel: fn(f, sr, vel, rng=rng, **kw)


def _held(fn, sr, rng, **kw):
    """A held instrument as play(f, seconds, vel): the note lasts as written."""
    return lambda f, seconds, vel: fn(f, seconds, sr, vel, rng=rng, **kw)


def _bass_root(sym, lowest):
    root = chord(sym, 2)[0]
    return root + 12 if root < midi(lowest) else root


def _drums(loop, rng, bar, kick=(), clap=(), hats=(), shakers=(), tamb=(), open_hats=(),
           swing=0.0, kick_vel=0.8, vel=1.0):
    sr = loop.sr
    t0 = bar * loop.beats_per_bar
    for b in kick:
        loop.add("kick", ins.kick(sr, _humanise(rng, kick_vel * vel, 0.05)), t0 + b)
    for b in clap:
        loop.add("clap", ins.clap(sr, _humanise(rng, 0.7 * vel, 0.08), rng), _swing(t0 + b, swing))
    for b in hats:
        loop.add("hat", ins.hat(sr, _humanise(rng, 0.5 * vel, 0.15), rng), _swing(t0 + b, swing))
    for b in open_hats:
        loop.add("hat", ins.hat(sr, _humanise(rng, 0.4 * vel, 0.15), rng, open_=True),
                 _swing(t0 + b, swing))
    for b in shakers:
        accent = 1.0 if abs((b * 2) - round(b * 2)) < 1e-6 else 0.6
        loop.add("shaker", ins.shaker(sr, _humanise(rng, 0.45 * accent * vel, 0.15), rng),
                 _swing(t0 + b, swing))
    for b in tamb:
        accent = 1.0 if abs((b % 1) - 0.5) < 1e-6 else 0.55
        loop.add("tamb", ins.tambourine(sr, _humanise(rng, 0.5 * accent * vel, 0.15), rng),
                 _swing(t0 + b, swing))


def _build(loop, stem, bar, hit, first_beat=2.0, step=0.25):
    """A fill that swells from soft to strong up to the next bar: `hit(vel)` makes one stroke."""
    t0 = bar * loop.beats_per_bar
    count = int(round((loop.beats_per_bar - first_beat) / step))
    for k in range(count):
        loop.add(stem, hit(0.25 + 0.65 * k / max(1, count - 1)), t0 + first_beat + k * step)


def _sixteenths(beats):
    return [i * 0.25 for i in range(beats * 4)]


def _eighths(beats):
    return [i * 0.5 for i in range(beats * 2)]


# The menu: a calm music-box waltz in F, 90 BPM, 3/4: the tune, a gentler middle, the tune dressed
# up. 24 bars, 48 s.

MENU_A = ["F", "Am", "Bb", "C", "F", "Dm", "Gm", "C7"]
MENU_FORM = form(("a", MENU_A), ("b", ["Bb", "C", "Am", "Dm", "Gm", "C", "F", "C7"]),
                 ("a2", MENU_A))
MENU_TUNE = ("C5:1 F5:1 A5:1  G5:1.5 F5:0.5 E5:1  D5:1 F5:1 Bb5:1  A5:2 G5:1 "
             "C6:1 A5:1 F5:1  A5:1.5 G5:0.5 F5:1  Bb5:1 G5:1 D5:1  E5:1.5 F5:0.5 G5:1")
MENU_MIDDLE = ("F5:1 Bb5:1 D6:1  C6:2 G5:1  A5:1 C6:1 E6:1  D6:2 A5:1 "
               "Bb5:1.5 A5:0.5 G5:1  E5:1 G5:1 C6:1  A5:1.5 G5:0.5 F5:1  G5:2 E5:1")
MENU_TUNE_DRESSED = ("C5:1 F5:1 A5:0.5 C6:0.5  G5:1.5 F5:0.5 E5:1  D5:1 F5:1 Bb5:0.5 D6:0.5 "
                     "C6:2 G5:1  C6:1 A5:1 F5:1  A5:1 G5:0.5 F5:0.5 E5:0.5 F5:0.5 "
                     "Bb5:1 G5:1 D5:1  E5:1.5 F5:0.5 G5:1")
MENU_SPARKLE = " ".join((["r:3"] * 3 + ["r:2 G6:0.5 C7:0.5"]) * 2)


def _menu_bar(loop, rng, section, bar, sym, _k, _last):
    sr = loop.sr
    t = bar * 3
    middle = section == "b"
    root = freq(chord(sym, 2)[0])
    loop.add("bass", ins.bass(root, loop.seconds(2.6), sr, _humanise(rng, 0.8)), t)
    tones = voice(sym, "A3", "A4")
    if section == "a2":
        # The return rocks through the chord in eighths instead of striking it.
        for k, beat in enumerate((1.0, 1.5, 2.0, 2.5)):
            m = tones[k % len(tones)]
            loop.add("comp", ins.marimba(freq(m), sr, _humanise(rng, 0.4), rng=rng), t + beat)
    else:
        for beat in (2,) if middle else (1, 2):
            for k, m in enumerate(tones):
                loop.add("comp", ins.marimba(freq(m), sr, _humanise(rng, 0.45), rng=rng),
                         t + beat, 1.0, offset=0.006 * k)
    for m in voice(sym, "F3", "F4"):
        loop.add("pad", ins.pad(freq(m), loop.seconds(2.8), sr, 0.7 if middle else 0.5, rng,
                                cutoff=900.0), t)
    shakers = (1, 2, 2.5) if not middle or bar % 8 >= 4 else ()
    for beat in shakers:
        loop.add("perc", ins.shaker(sr, _humanise(rng, 0.2 if beat % 1 else 0.35, 0.2), rng),
                 t + beat)


def _menu_lines(sr, rng):
    box = _struck(ins.music_box, sr, rng, ring=1.5)
    marimba = _struck(ins.marimba, sr, rng)
    bell = _struck(ins.glock, sr, rng, ring=0.8)
    # A quiet marimba an octave down doubles the tune for body; the return adds a bell above.
    return {
        "a": [("box", MENU_TUNE, box, 0.9, 0), ("low", MENU_TUNE, marimba, 0.5, -12),
              ("bell", MENU_SPARKLE, bell, 0.5, 0)],
        "b": [("box", MENU_MIDDLE, box, 0.8, 0), ("bell", MENU_SPARKLE, bell, 0.45, 0)],
        "a2": [("box", MENU_TUNE_DRESSED, box, 0.9, 0), ("low", MENU_TUNE, marimba, 0.5, -12),
               ("bell", MENU_TUNE_DRESSED, bell, 0.22, 12)],
    }


MENU_MIX = {"box": (0.55, 0.35), "low": (0.45, 0.2), "bell": (0.6, 0.5),
            "bass": (0.56, 0.0), "comp": (0.5, 0.25), "pad": (0.28, 0.3),
            "perc": (1.0, 0.1)}


def menu(sr):
    return arrange(sr, 101, 90, 3, MENU_FORM, _menu_lines, _menu_bar, MENU_MIX, reverb_size=0.75,
                   reverb_wet=0.3)


# Run song 1: a bouncy marimba tune in C, 120 BPM: plucked off-beat chords, walking bass, light
# kit. 40 bars, 80 s.

RUN_1_A = ["C", "Am", "F", "G", "C", "Am", "Dm", "G"]
RUN_1_FORM = run_form(["C", "Am", "F", "G"], RUN_1_A, ["F", "G", "Em", "Am", "F", "G", "C", "G"],
                      ["Am", "Em", "F", "G"])
RUN_1_TUNE = ("E5:0.5 G5:0.5 C6:0.5 G5:0.5 E5:0.5 G5:0.5 A5:0.5 G5:0.5 "
              "E5:0.5 A5:0.5 C6:0.5 A5:0.5 G5:1 E5:1 "
              "F5:0.5 A5:0.5 C6:0.5 A5:0.5 F5:0.5 A5:0.5 G5:0.5 A5:0.5 "
              "B5:1 D6:0.5 B5:0.5 G5:1.5 r:0.5 "
              "E6:0.5 D6:0.5 C6:0.5 G5:0.5 E5:0.5 G5:0.5 C6:1 "
              "C6:0.5 B5:0.5 A5:0.5 E5:0.5 C5:0.5 E5:0.5 A5:1 "
              "F5:0.5 E5:0.5 D5:0.5 F5:0.5 A5:1 D6:1 "
              "B5:0.5 A5:0.5 G5:0.5 F5:0.5 D5:0.5 B4:0.5 G4:1")
# The same bars with the rhythm pushed about and a higher peak; it stops short for a fill.
RUN_1_VARIED = ("C6:1.5 G5:0.5 E5:1 G5:1  A5:1.5 E5:0.5 C6:1 A5:1 "
                "F5:0.5 A5:0.5 C6:0.5 F6:1 E6:0.5 D6:0.5 C6:0.5  D6:1 B5:0.5 G5:0.5 D6:2 "
                "E6:0.5 D6:0.5 C6:0.5 G5:0.5 E5:0.5 G5:0.5 C6:0.5 E6:0.5 "
                "E6:0.5 C6:0.5 A5:0.5 E5:0.5 A5:1 C6:1 "
                "F6:0.5 E6:0.5 D6:0.5 A5:0.5 F5:0.5 A5:0.5 D6:1  B5:0.5 D6:0.5 G6:1 r:2")
RUN_1_B = ("A5:1.5 G5:0.5 F5:1 A5:1  B5:1.5 A5:0.5 G5:1 D6:1  E6:1.5 D6:0.5 B5:1 G5:1 "
           "C6:1 B5:0.5 A5:0.5 E5:2  F5:0.5 A5:0.5 C6:1 F6:1 E6:0.5 D6:0.5 "
           "D6:1 B5:0.5 D6:0.5 G6:1 F6:1  E6:1.5 D6:0.5 C6:1 G5:1  D6:1 B5:1 G5:1 r:1")
# Bells answer the B tune in its held notes.
RUN_1_B_ANSWER = ("r:3 C6:0.5 D6:0.5  r:3 B5:0.5 D6:0.5  r:3 G6:0.5 E6:0.5  r:2 A6:0.5 G6:0.5 E6:1 "
                  "r:4  r:3 A6:0.5 B6:0.5  r:3 G6:0.5 E6:0.5  r:3 D6:0.5 F6:0.5")
RUN_1_BRIDGE = "E5:2 A5:1 C6:1  B5:3 G5:1  A5:2 C6:1 F6:1  D6:2 B5:1 G5:1"
# The intro's bells outline the chords; the marimba picks up into the tune.
RUN_1_INTRO = "G5:1 C6:1 E6:2  A5:1 C6:1 E6:2  F5:1 A5:1 C6:2  B5:1 D6:1 r:2"
RUN_1_PICKUP = "r:4 r:4 r:4 r:2 G4:0.5 A4:0.5 B4:0.5 D5:0.5"


def _run_1_bar(loop, rng, section, bar, sym, k, last):
    sr = loop.sr
    t = bar * 4
    vel = RUN_ENERGY[section]
    root = _bass_root(sym, "E2")
    fifth = root + 7
    if section == "bridge":
        loop.add("bass", ins.bass(freq(root), loop.seconds(3.6), sr, _humanise(rng, 0.8)), t)
        # A marimba roll holds the chord where the plucks fall silent.
        tones = voice(sym, "E4", "E5")
        for i in range(16):
            m = tones[i % len(tones)]
            loop.add("roll", ins.marimba(freq(m), sr, _humanise(rng, 0.3 if i % 2 == 0 else 0.2),
                                         rng=rng), t + 0.25 * i)
        _drums(loop, rng, bar, kick=(0,), shakers=_eighths(4), vel=0.7)
        if last:
            _build(loop, "clap", bar, lambda v: ins.clap(sr, v, rng))
        return
    walk = ((0, root, 0.9), (2, fifth, 0.9)) if section == "intro" and k < 2 else (
        (0, root, 0.9), (1.5, root, 0.45), (2, fifth, 0.9), (3, root + 12, 0.45),
        (3.5, fifth, 0.45))
    for beat, m, d in walk:
        loop.add("bass", ins.bass(freq(m), loop.seconds(d), sr, _humanise(rng, 0.85 * vel)),
                 t + beat)
    for beat in (0.5, 1.5, 2.5, 3.5):
        for j, m in enumerate(voice(sym, "G3", "G4")):
            loop.add("chords", ins.pluck(freq(m), sr, _humanise(rng, 0.6 * vel), ring=0.4,
                                         dur=0.16, rng=rng, tone=0.35), t + beat, 1.0,
                     offset=0.007 * j)
    if section == "intro":
        _drums(loop, rng, bar, kick=(0, 2), hats=(0.5, 1.5, 2.5, 3.5)[:2 * k],
               shakers=_sixteenths(4), kick_vel=0.5 + 0.1 * k, vel=vel)
        return
    kick = (0, 1, 2, 3) if section == "b" else (0, 2, 2.5) if k % 2 else (0, 2)
    _drums(loop, rng, bar, kick=kick, clap=(1, 3), hats=(0.5, 1.5, 2.5, 3.5),
           shakers=_sixteenths(4), tamb=(0.5, 1.5, 2.5, 3.5) if section != "a" else (), vel=vel)
    if section == "a2" and last:
        _build(loop, "clap", bar, lambda v: ins.clap(sr, v, rng))


def _run_1_lines(sr, rng):
    marimba = _struck(ins.marimba, sr, rng)
    bell = _struck(ins.glock, sr, rng, ring=0.5)
    # Bells double the tune's second half an octave up the first time, all of it the last time.
    second_half = from_bar(RUN_1_TUNE, 4, 4)
    return {
        "intro": [("lead", RUN_1_PICKUP, marimba, 0.75, 0), ("bell", RUN_1_INTRO, bell, 0.5, 0)],
        "a": [("lead", RUN_1_TUNE, marimba, 0.9, 0), ("bell", second_half, bell, 0.5, 12)],
        "a2": [("lead", RUN_1_VARIED, marimba, 0.9, 0)],
        "b": [("lead", RUN_1_B, marimba, 0.95, 0), ("low", RUN_1_B, marimba, 0.45, -12),
              ("bell", RUN_1_B_ANSWER, bell, 0.55, 0)],
        "bridge": [("bell", RUN_1_BRIDGE, _struck(ins.glock, sr, rng, ring=1.2), 0.6, 0)],
        "a3": [("lead", RUN_1_TUNE, marimba, 0.95, 0), ("bell", RUN_1_TUNE, bell, 0.45, 12)],
    }


RUN_1_MIX = {"lead": (0.6, 0.25), "low": (0.4, 0.15), "bell": (0.5, 0.45),
             "bass": (0.6, 0.0), "chords": (1.2, 0.2), "roll": (0.55, 0.35),
             "kick": (0.65, 0.0), "clap": (1.2, 0.15), "hat": (1.2, 0.05),
             "shaker": (0.35, 0.05), "tamb": (0.4, 0.08)}


def run_1(sr):
    return arrange(sr, 211, 120, 4, RUN_1_FORM, _run_1_lines, _run_1_bar, RUN_1_MIX)


# Run song 2: a shuffling bell tune in G, 126 BPM, call and answer, bouncing octave bass. 40 bars,
# 76 s.

RUN_2_A = ["G", "D", "Em", "C", "G", "D7", "C", "D"]
RUN_2_SWING = 0.12
RUN_2_FORM = run_form(["G", "Em", "C", "D"], RUN_2_A, ["Em", "C", "G", "D", "Em", "C", "Am", "D7"],
                      ["Am", "Bm", "C", "D"])
RUN_2_TUNE = ("B4:0.5 D5:0.5 G5:0.5 A5:0.5 B5:1 G5:1 "
              "A5:0.5 F#5:0.5 D5:0.5 F#5:0.5 A5:1 r:1 "
              "G5:0.5 B5:0.5 E6:0.5 D6:0.5 B5:1 G5:1 "
              "A5:0.5 G5:0.5 E5:0.5 G5:0.5 A5:1 r:1 "
              "D6:0.5 B5:0.5 G5:0.5 B5:0.5 D6:1 B5:1 "
              "C6:0.5 A5:0.5 F#5:0.5 A5:0.5 D6:1 C6:1 "
              "B5:0.5 A5:0.5 G5:0.5 E5:0.5 G5:0.5 A5:0.5 C6:1 "
              "B5:0.5 A5:0.5 F#5:0.5 D5:0.5 E5:0.5 F#5:0.5 A5:1")
RUN_2_ANSWER = "r:4 r:2 D6:0.5 E6:0.5 F#6:1 r:4 r:2 E6:0.5 D6:0.5 C6:1 r:4 r:4 r:4 r:4"
# Second time round the answers change and the second half turns for home.
RUN_2_VARIED = ("B4:0.5 D5:0.5 G5:0.5 A5:0.5 B5:1 G5:1 "
                "A5:0.5 F#5:0.5 D5:0.5 F#5:0.5 A5:1 r:1 "
                "G5:0.5 B5:0.5 E6:0.5 D6:0.5 B5:1 G5:1 "
                "A5:0.5 G5:0.5 E5:0.5 G5:0.5 A5:1 r:1 "
                "D6:0.5 E6:0.5 D6:0.5 B5:0.5 G5:1 B5:1 "
                "C6:0.5 B5:0.5 A5:0.5 F#5:0.5 r:2 "
                "E5:0.5 G5:0.5 C6:0.5 E6:0.5 G6:1 E6:1 "
                "D6:0.5 C6:0.5 A5:0.5 F#5:0.5 D5:2")
RUN_2_VARIED_ANSWER = ("r:4 r:2 G6:0.5 F#6:0.5 D6:1 r:4 r:2 C6:0.5 D6:0.5 E6:1 "
                       "r:4 r:2 D6:0.5 C6:0.5 A5:1 r:4 r:4")
# B: the marimba calls, the bells answer, then the bells join the line.
RUN_2_B = ("E5:1 G5:0.5 B5:0.5 E6:1 r:1  E6:0.5 D6:0.5 C6:0.5 G5:0.5 E5:2 "
           "D5:1 G5:0.5 B5:0.5 D6:1 r:1  F#6:0.5 E6:0.5 D6:0.5 A5:0.5 F#5:2 "
           "G5:1 B5:0.5 E6:0.5 G6:1 F#6:1  E6:1 C6:0.5 E6:0.5 G6:2 "
           "A6:0.5 G6:0.5 E6:0.5 C6:0.5 A5:1 C6:1  D6:1.5 C6:0.5 A5:0.5 F#5:0.5 D5:1")
RUN_2_B_ANSWER = ("r:3 D6:0.5 B5:0.5  r:2 G6:0.5 E6:0.5 C6:1  r:3 C6:0.5 B5:0.5 "
                  "r:2 A6:0.5 F#6:0.5 D6:1 ") + tail(RUN_2_B, 4, 4)
RUN_2_BRIDGE = "E6:2 C6:2  F#6:2 D6:2  G6:2 E6:1 D6:1  F#6:1 E6:1 D6:1 A5:1"
RUN_2_INTRO = "r:4 r:2 D6:0.5 E6:0.5 G6:1 r:4 r:2 F#6:0.5 E6:0.5 D6:1"
# High held bells over the last time through.
RUN_2_DESCANT = "B6:4 A6:4 G6:4 E6:4 B6:4 C7:2 A6:2 G6:2 E6:2 F#6:4"


def _run_2_bar(loop, rng, section, bar, sym, k, last):
    sr = loop.sr
    t = bar * 4
    swing = RUN_2_SWING
    vel = RUN_ENERGY[section]
    root = _bass_root(sym, "E2")
    if section == "bridge":
        for beat, m in ((0, root), (2, root + 12)):
            loop.add("bass", ins.bass(freq(m), loop.seconds(1.8), sr, _humanise(rng, 0.75)),
                     t + beat)
        for j, m in enumerate(voice(sym, "B3", "B4")):
            loop.add("stabs", ins.marimba(freq(m), sr, _humanise(rng, 0.5), rng=rng), t, 1.0,
                     offset=0.005 * j)
        _drums(loop, rng, bar, tamb=(0, 1, 2, 3), vel=0.6)
        if last:
            _build(loop, "wood", bar, lambda v: ins.woodblock(1100.0, sr, v), first_beat=2.0,
                   step=0.5)
            _drums(loop, rng, bar, kick=(3, 3.5), vel=0.8)
        return
    for i in range(8):
        m = root + 7 if i == 7 else root if i % 2 == 0 else root + 12
        loop.add("bass", ins.bass(freq(m), loop.seconds(0.4), sr,
                                  _humanise(rng, (0.85 if i % 2 == 0 else 0.65) * vel)),
                 _swing(t + 0.5 * i, swing))
    stabs = (0.5, 1.5, 2.5, 3.5) if section == "b" else (0, 1.5, 3)
    for beat in stabs:
        for j, m in enumerate(voice(sym, "B3", "B4")):
            loop.add("stabs", ins.marimba(freq(m), sr, _humanise(rng, 0.55 * vel), rng=rng),
                     _swing(t + beat, swing), 1.0, offset=0.005 * j)
    if section == "intro":
        _drums(loop, rng, bar, kick=(0, 1.5, 2) if k >= 2 else (0, 2), tamb=_eighths(4),
               hats=(0.5, 1.5, 2.5, 3.5) if k >= 2 else (), swing=swing, vel=vel)
    else:
        kick = (0, 2) if section == "b" else (0, 1.5, 2) if k % 4 != 3 else (0, 1.5, 2, 3.5)
        _drums(loop, rng, bar, kick=kick, clap=(1, 3), hats=(0.5, 1.5, 2.5, 3.5),
               tamb=_eighths(4), open_hats=(3.5,) if section == "b" else (), swing=swing, vel=vel)
    if k % 4 == 3:
        for j, beat in enumerate((3.0, 3.5)):
            loop.add("wood", ins.woodblock(1200.0 - 250.0 * j, sr, 0.7), _swing(t + beat, swing))


def _run_2_lines(sr, rng):
    glock = _struck(ins.glock, sr, rng, ring=0.7)
    body = _struck(ins.pluck, sr, rng, ring=0.5, tone=0.5)
    marimba = _struck(ins.marimba, sr, rng)
    return {
        "intro": [("answer", RUN_2_INTRO, glock, 0.7, 0)],
        "a": [("lead", RUN_2_TUNE, glock, 0.85, 0), ("body", RUN_2_TUNE, body, 0.7, -12),
              ("answer", RUN_2_ANSWER, marimba, 0.8, 0)],
        "a2": [("lead", RUN_2_VARIED, glock, 0.85, 0), ("body", RUN_2_VARIED, body, 0.7, -12),
               ("answer", RUN_2_VARIED_ANSWER, marimba, 0.8, 0)],
        "b": [("answer", RUN_2_B, marimba, 0.9, 0), ("body", RUN_2_B, body, 0.6, -12),
              ("lead", RUN_2_B_ANSWER, glock, 0.75, 0)],
        "bridge": [("lead", RUN_2_BRIDGE, _struck(ins.glock, sr, rng, ring=1.4), 0.75, 0)],
        "a3": [("lead", RUN_2_TUNE, glock, 0.85, 0), ("body", RUN_2_TUNE, body, 0.7, -12),
               ("answer", RUN_2_ANSWER, marimba, 0.8, 0),
               ("descant", RUN_2_DESCANT, _struck(ins.glock, sr, rng, ring=1.6), 0.3, 0)],
    }


RUN_2_MIX = {"lead": (0.55, 0.3), "body": (1.4, 0.15), "answer": (0.45, 0.35),
             "descant": (0.4, 0.5), "bass": (0.6, 0.0), "stabs": (0.32, 0.2),
             "kick": (0.56, 0.0), "clap": (1.2, 0.15), "hat": (1.1, 0.05),
             "tamb": (0.67, 0.08), "wood": (0.4, 0.2)}


def run_2(sr):
    return arrange(sr, 307, 126, 4, RUN_2_FORM, _run_2_lines, _run_2_bar, RUN_2_MIX,
                   swing=RUN_2_SWING)


# Run song 3, the liveliest: a whistled tune in D, 135 BPM, over running marimba and a steady
# kick. 40 bars, 71 s.

RUN_3_A = ["D", "G", "Bm", "A", "D", "G", "Em", "A"]
RUN_3_FORM = run_form(["D", "G", "Bm", "A"], RUN_3_A, ["G", "A", "F#m", "Bm", "G", "A", "D", "A"],
                      ["Bm", "G", "Em", "A"])
RUN_3_TUNE = ("F#5:1.5 A5:0.5 D6:1 A5:1 "
              "B5:1.5 A5:0.5 G5:1 D5:1 "
              "F#5:1 B5:1 D6:0.5 C#6:0.5 B5:1 "
              "C#6:1.5 B5:0.5 A5:2 "
              "A5:1 D6:1 F#6:1 E6:0.5 D6:0.5 "
              "D6:1.5 B5:0.5 G5:1 B5:1 "
              "G5:1 E5:0.5 G5:0.5 B5:1 E6:1 "
              "C#6:1 E6:0.5 C#6:0.5 A5:1 E5:1")
RUN_3_VARIED = ("F#5:0.5 G5:0.5 A5:1 D6:1 A5:1  B5:1 D6:0.5 B5:0.5 G5:1 D5:1 "
                "F#5:0.5 A5:0.5 B5:1 D6:0.5 C#6:0.5 B5:1  C#6:1 E6:1 A5:2 "
                "A5:0.5 B5:0.5 D6:1 F#6:1 E6:0.5 D6:0.5  D6:1 B5:0.5 D6:0.5 G6:1 D6:1 "
                "E6:1 G6:0.5 E6:0.5 B5:1 G5:1  A5:1 C#6:0.5 E6:0.5 A6:2")
# Bells answer the varied tune where it holds.
RUN_3_VARIED_ANSWER = ("r:4 r:4 r:4 r:2 C#7:0.5 B6:0.5 A6:1 r:4 r:4 r:4 r:2 E7:0.5 C#7:0.5 A6:1")
RUN_3_B = ("D6:2 B5:1 D6:1  E6:2 C#6:1 E6:1  F#6:1.5 E6:0.5 C#6:1 A5:1  B5:3 r:1 "
           "G5:0.5 B5:0.5 D6:1 G6:1 F#6:0.5 E6:0.5  E6:1 C#6:0.5 E6:0.5 A6:1 G6:1 "
           "F#6:1.5 E6:0.5 D6:1 A5:1  E6:2 C#6:1 A5:1")
RUN_3_BRIDGE = "F#5:3 D5:1  D5:2 B4:2  E5:2 G5:1 B5:1  A5:2 C#6:1 E6:1"
RUN_3_PICKUP = "r:4 r:4 r:4 r:2 A5:0.5 B5:0.5 C#6:0.5 E6:0.5"
RUN_3_STEPS = [0, 1, 2, 1, 3, 1, 2, 1, 0, 1, 2, 1, 3, 2, 1, 2]


def _run_3_bar(loop, rng, section, bar, sym, k, last):
    sr = loop.sr
    t = bar * 4
    vel = RUN_ENERGY[section]
    tones = voice(sym, "D4", "D5")[:3]
    tones = tones + [tones[0] + 12]
    # The bridge halves the running marimba to eighths; everywhere else it runs in sixteenths.
    steps = list(enumerate(RUN_3_STEPS))[:: 2 if section == "bridge" else 1]
    for i, s in steps:
        v = 0.65 if i % 4 == 0 else 0.4
        loop.add("arp", ins.marimba(freq(tones[s]), sr, _humanise(rng, v * vel), ring=0.25,
                                    rng=rng), t + 0.25 * i)
    root = _bass_root(sym, "D2")
    walk = ((0, root, 3.6),) if section == "bridge" else (
        (0, root, 0.8), (1, root + 7, 0.8), (2, root + 12, 0.8), (3, root + 7, 0.8))
    for beat, m, d in walk:
        loop.add("bass", ins.bass(freq(m), loop.seconds(d), sr, _humanise(rng, 0.85 * vel)),
                 t + beat)
    for m in voice(sym, "A3", "A4"):
        loop.add("pad", ins.pad(freq(m), loop.seconds(3.8), sr, 0.5, rng, cutoff=1100.0), t)
    if section == "bridge":
        _drums(loop, rng, bar, shakers=_sixteenths(4), vel=0.6)
        if last:
            _build(loop, "kick", bar, lambda v: ins.kick(sr, 0.8 * v), first_beat=2.0, step=0.5)
        return
    if section == "intro":
        _drums(loop, rng, bar, kick=(0, 1, 2, 3), hats=(0.5, 1.5, 2.5, 3.5) if k >= 1 else (),
               shakers=_sixteenths(4), kick_vel=0.5 + 0.07 * k, vel=vel)
        return
    _drums(loop, rng, bar, kick=(0, 1, 2, 3), clap=(1, 3), hats=(0.5, 1.5, 2.5, 3.5),
           open_hats=(0.5, 1.5, 2.5, 3.5) if section == "b" else (), shakers=_sixteenths(4),
           kick_vel=0.7, vel=vel)


def _run_3_lines(sr, rng):
    whistle = _held(ins.whistle, sr, rng)
    bell = _struck(ins.glock, sr, rng, ring=0.6)
    return {
        "intro": [("bell", RUN_3_PICKUP, bell, 0.6, 0)],
        "a": [("lead", RUN_3_TUNE, whistle, 0.9, 0), ("bell", RUN_3_TUNE, bell, 0.45, 12)],
        "a2": [("lead", RUN_3_VARIED, whistle, 0.9, 0),
               ("bell", RUN_3_VARIED_ANSWER, bell, 0.5, 0)],
        "b": [("lead", RUN_3_B, whistle, 0.95, 0), ("bell", RUN_3_B, bell, 0.3, 0)],
        "bridge": [("lead", RUN_3_BRIDGE, whistle, 0.8, 0)],
        "a3": [("lead", RUN_3_TUNE, whistle, 0.95, 0), ("bell", RUN_3_TUNE, bell, 0.45, 12)],
    }


RUN_3_MIX = {"lead": (0.5, 0.3), "bell": (0.35, 0.4), "arp": (0.33, 0.2),
             "bass": (0.56, 0.0), "pad": (0.28, 0.3), "kick": (0.64, 0.0),
             "clap": (1.4, 0.15), "hat": (1.2, 0.08), "shaker": (0.36, 0.05)}


def run_3(sr):
    return arrange(sr, 401, 135, 4, RUN_3_FORM, _run_3_lines, _run_3_bar, RUN_3_MIX)


SONGS = {"menu": menu, "run_1": run_1, "run_2": run_2, "run_3": run_3}
