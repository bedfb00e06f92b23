# Composes the game's background tune and synthesises its instruments into data/music/current.mod.
import math
import os
import random
import sys

from modwriter import Sample, new_pattern, put, write_module

# Drum samples are made for playing at C-3, where a period of 214 gives 16574 samples a second.
DRUM_RATE = 16574.0


# Scales floats to signed 8-bit with the loudest point at peak (at most 127).
def to_8bit(values, peak=124):
    top = max(abs(v) for v in values) or 1.0
    return [max(-128, min(127, round(v / top * peak))) for v in values]


# A mallet lead: 32 samples a cycle (C-3 sounds C5), bright attack and a warm ring.
def lead_sample():
    n, cycle = 7000, 32.0
    out = []
    for i in range(n):
        x = 2 * math.pi * i / cycle
        attack = min(1.0, i / 24.0)
        v = (math.sin(x) * math.exp(-i / 4200.0)
             + 0.35 * math.sin(2 * x) * math.exp(-i / 1500.0)
             + 0.18 * math.sin(3 * x) * math.exp(-i / 700.0)
             + 0.20 * math.sin(5 * x) * math.exp(-i / 150.0))
        out.append(v * attack * min(1.0, (n - i) / 400.0))
    return to_8bit(out)


# A soft plucked triangle for the broken chords, 32 samples a cycle.
def pluck_sample():
    n, cycle = 3600, 32.0
    out = []
    for i in range(n):
        phase = (i / cycle) % 1.0
        tri = 4 * phase - 1 if phase < 0.5 else 3 - 4 * phase
        v = (tri + 0.25 * math.sin(4 * math.pi * i / cycle)) * math.exp(-i / 1300.0)
        out.append(v * min(1.0, i / 16.0) * min(1.0, (n - i) / 300.0))
    return to_8bit(out)


# A round bass, 64 samples a cycle (C-1 sounds C2): a soft sawtooth that mellows as it fades.
def bass_sample():
    n, cycle = 5000, 64.0
    out = []
    for i in range(n):
        x = 2 * math.pi * i / cycle
        v = 0.0
        for k in range(1, 8):
            v += math.sin(k * x) / (k ** 1.6) * math.exp(-i * k / 9000.0)
        out.append(v * math.exp(-i / 3200.0) * min(1.0, i / 12.0) * min(1.0, (n - i) / 300.0))
    return to_8bit(out)


# A kick drum: a sine falling quickly from about 170 Hz to 48 Hz, with a click on top.
def kick_sample():
    n = int(DRUM_RATE * 0.2)
    out, phase = [], 0.0
    for i in range(n):
        t = i / DRUM_RATE
        phase += 2 * math.pi * (48 + 120 * math.exp(-t / 0.025)) / DRUM_RATE
        click = 0.4 * math.exp(-i / 6.0) if i < 20 else 0.0
        out.append(math.sin(phase) * math.exp(-t / 0.09) + click)
    return to_8bit(out)


# A snare: bright noise over a short 185 Hz body.
def snare_sample(rng):
    n = int(DRUM_RATE * 0.18)
    out, low = [], 0.0
    for i in range(n):
        t = i / DRUM_RATE
        noise = rng.uniform(-1, 1)
        low += 0.35 * (noise - low)
        body = math.sin(2 * math.pi * 185 * t) * math.exp(-t / 0.03)
        out.append(0.8 * (noise - 0.5 * low) * math.exp(-t / 0.045) + 0.6 * body)
    return to_8bit(out)


# A closed hi-hat: a very short burst of high-passed noise.
def hat_sample(rng):
    n = int(DRUM_RATE * 0.05)
    out, last = [], 0.0
    for i in range(n):
        t = i / DRUM_RATE
        noise = rng.uniform(-1, 1)
        out.append((noise - last) * math.exp(-t / 0.011))
        last = noise
    return to_8bit(out, peak=110)


KICK, SNARE, HAT, BASS, LEAD, PLUCK = 1, 2, 3, 4, 5, 6
DRUMS, BASS_CH, LEAD_CH, CHORD_CH = 0, 1, 2, 3
NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


# Turns a musical note such as "E5" into the ProTracker note that sounds it on an instrument
# whose C-1 sounds C<base>.
def tracker_note(name, base):
    octave = int(name[-1]) - base + 1
    pitch = name[:-1]
    return pitch + ("-" if len(pitch) == 1 else "") + str(octave)


# Chords as their tones from the bottom up; the bass plays the first.
CHORDS = {
    "C": ["C3", "E4", "G4", "C5"],
    "Am": ["A2", "A4", "C5", "E5"],
    "F": ["F2", "A4", "C5", "F5"],
    "G": ["G2", "G4", "B4", "D5"],
    "Em": ["E3", "G4", "B4", "E5"],
    "Dm": ["D3", "F4", "A4", "D5"],
}


# Writes a melody into a channel: one token per eighth note ("." holds, "-" stops the note).
def melody(pattern, channel, text, sample, base, volume):
    tokens = text.split()
    if len(tokens) != 32:
        raise ValueError("a pattern's melody needs 32 eighths, got %d" % len(tokens))
    for i, tok in enumerate(tokens):
        if tok == "-":
            put(pattern, i * 2, channel, effect=0xC, param=0)
        elif tok != ".":
            put(pattern, i * 2, channel, tracker_note(tok, base), sample, 0xC, volume)


# The drum part of one pattern. style: "intro" (hats and kick), "full", or "light" (no kick).
def drums(pattern, style):
    for bar in range(4):
        r = bar * 16
        if style != "light":
            put(pattern, r, DRUMS, "C-3", KICK, 0xC, 64)
            put(pattern, r + 8, DRUMS, "C-3", KICK, 0xC, 60)
        if style == "full":
            put(pattern, r + 4, DRUMS, "C-3", SNARE, 0xC, 50)
            put(pattern, r + 12, DRUMS, "C-3", SNARE, 0xC, 50)
            put(pattern, r + 10 if bar % 2 else r + 14, DRUMS, "C-3", KICK, 0xC, 44)
        if style == "light":
            put(pattern, r + 12, DRUMS, "C-3", SNARE, 0xC, 36)
        for h in (2, 6, 10, 14):
            if pattern[r + h][DRUMS] is None:
                put(pattern, r + h, DRUMS, "C-3", HAT, 0xC, 34)
        if pattern[r + 15][DRUMS] is None and style != "light":
            put(pattern, r + 15, DRUMS, "C-3", HAT, 0xC, 16)
    if style == "full":
        # A little snare run into the next pattern.
        for h, v in ((60, 30), (61, 36), (62, 44), (63, 52)):
            put(pattern, h, DRUMS, "C-3", SNARE, 0xC, v)


# The bass: a bouncing root and octave in eighths, or long notes when calm.
def bassline(pattern, chords, calm):
    for bar, chord in enumerate(chords):
        root = CHORDS[chord][0]
        up = root[:-1] + str(int(root[-1]) + 1)
        r = bar * 16
        if calm:
            put(pattern, r, BASS_CH, tracker_note(root, 2), BASS, 0xC, 56)
            put(pattern, r + 10, BASS_CH, tracker_note(root, 2), BASS, 0xC, 40)
            continue
        for step, note, vol in ((0, root, 60), (3, up, 40), (4, root, 52), (6, up, 44),
                                (8, root, 56), (11, up, 40), (12, root, 50), (14, up, 44)):
            put(pattern, r + step, BASS_CH, tracker_note(note, 2), BASS, 0xC, vol)


# Broken chords in eighths on the fourth channel.
def arpeggio(pattern, chords):
    order = [1, 2, 3, 2, 1, 2, 3, 2]
    for bar, chord in enumerate(chords):
        tones = CHORDS[chord]
        for i, k in enumerate(order):
            vol = 30 if i % 2 == 0 else 20
            put(pattern, bar * 16 + i * 2, CHORD_CH, tracker_note(tones[k], 3), PLUCK, 0xC, vol)


A_CHORDS = ["C", "Am", "F", "G"]
B1_CHORDS = ["F", "G", "Em", "Am"]
B2_CHORDS = ["Dm", "G", "C", "G"]
C_CHORDS = ["Am", "F", "C", "G"]

MELODY_A1 = ("E5 . G5 . E5 D5 C5 .   A4 . C5 . E5 . D5 C5 "
             "F5 . A5 . G5 F5 E5 .   D5 . E5 F5 G5 . . -")
MELODY_A2 = ("E5 . G5 . E5 D5 C5 .   A4 . C5 . E5 . A5 . "
             "G5 F5 E5 . F5 E5 D5 .  D5 . B4 . G4 . . -")
MELODY_B1 = ("A4 C5 F5 . E5 . F5 .   G5 . D5 . B4 . D5 . "
             "E5 . G5 . B5 . A5 G5   A5 . . E5 . C5 . -")
MELODY_B2 = ("F5 . A5 . F5 . D5 .    D5 . G5 . F5 E5 D5 . "
             "E5 . C5 . G4 . C5 .    D5 . E5 . F5 . G5 -")
MELODY_C = ("E5 . . . . . D5 C5     C5 . . . A4 . . . "
            "G4 . C5 . E5 . G5 .     F5 . E5 . D5 . B4 -")


# Builds the patterns and the song order: intro, two themes, a bridge, a calm part and back.
def compose():
    patterns = []

    def pattern(chords, style, lead, calm=False):
        p = new_pattern()
        drums(p, style)
        bassline(p, chords, calm)
        arpeggio(p, chords)
        if lead:
            melody(p, LEAD_CH, lead, LEAD, 3, 48)
        patterns.append(p)
        return len(patterns) - 1

    intro = pattern(A_CHORDS, "intro", None)
    a1 = pattern(A_CHORDS, "full", MELODY_A1)
    a2 = pattern(A_CHORDS, "full", MELODY_A2)
    b1 = pattern(B1_CHORDS, "full", MELODY_B1)
    b2 = pattern(B2_CHORDS, "full", MELODY_B2)
    calm = pattern(C_CHORDS, "light", MELODY_C, calm=True)
    calm2 = pattern(C_CHORDS, "intro", None)
    # Spread the channels a little around the middle instead of hard left and right. The
    # first row's notes play at their sample's own volume, so their effect slot is free.
    first = patterns[intro]
    for ch, pan in ((DRUMS, 0x70), (BASS_CH, 0x80), (LEAD_CH, 0xA0), (CHORD_CH, 0x50)):
        p, s, _, _ = first[0][ch] or (0, 0, 0, 0)
        first[0][ch] = (p, s, 0x8, pan)
    order = [intro, a1, a2, b1, b2, a1, a2, calm, calm2, b1, b2, a2]
    return patterns, order


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(11)
    samples = [
        Sample("kick", kick_sample(), 64),
        Sample("snare", snare_sample(rng), 64),
        Sample("hat", hat_sample(rng), 64),
        Sample("bass", bass_sample(), 60),
        Sample("mallet", lead_sample(), 48),
        Sample("pluck", pluck_sample(), 30),
    ]
    patterns, order = compose()
    write_module(os.path.join(out, "current.mod"), "crossings", samples, patterns, order)


if __name__ == "__main__":
    main()
