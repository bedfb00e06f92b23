# A small writer of 4-channel ProTracker modules ("M.K."): samples, patterns and the song order.
import struct

ROWS = 64
CHANNELS = 4
MAX_SAMPLES = 31

# Amiga periods of finetune 0 for the three octaves ProTracker knows (C-1 to B-3).
PERIODS = [
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
]
NOTE_NAMES = ["C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"]


# Returns the period of a note given as ProTracker writes it, "C-1" to "B-3".
def period(note):
    octave = int(note[2])
    if octave < 1 or octave > 3:
        raise ValueError("note %s is outside ProTracker's three octaves" % note)
    return PERIODS[(octave - 1) * 12 + NOTE_NAMES.index(note[:2])]


# One sample: signed 8-bit data (a list of ints), a name, a default volume 0..64 and an
# optional loop (start and length in bytes, both even).
class Sample:
    def __init__(self, name, data, volume=64, loop=None):
        if len(data) % 2:
            data = data + [0]
        self.name, self.data, self.volume, self.loop = name, data, volume, loop


# An empty pattern: 64 rows of 4 cells; a cell is None or (period, sample, effect, param).
def new_pattern():
    return [[None] * CHANNELS for _ in range(ROWS)]


# Puts a note into a pattern cell; note may be None for an effect alone.
def put(pattern, row, channel, note=None, sample=0, effect=0, param=0):
    pattern[row][channel] = (period(note) if note else 0, sample, effect, param)


# Writes the module to path: title, samples (numbered from 1 in list order), patterns, order.
def write_module(path, title, samples, patterns, order):
    if len(samples) > MAX_SAMPLES or not 0 < len(order) <= 128:
        raise ValueError("too many samples or a bad song length")
    out = bytearray(title.encode("ascii")[:20].ljust(20, b"\0"))
    for i in range(MAX_SAMPLES):
        if i < len(samples):
            s = samples[i]
            loop_start, loop_len = (s.loop if s.loop else (0, 2))
            out += s.name.encode("ascii")[:22].ljust(22, b"\0")
            out += struct.pack(">HBBHH", len(s.data) // 2, 0, s.volume, loop_start // 2,
                               loop_len // 2)
        else:
            out += bytes(22) + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    out += bytes([len(order), 127])
    out += bytes(order) + bytes(128 - len(order))
    out += b"M.K."
    for pattern in patterns:
        for row in pattern:
            for cell in row:
                p, s, e, v = cell if cell else (0, 0, 0, 0)
                out += bytes([(s & 0xF0) | (p >> 8), p & 0xFF, ((s & 0x0F) << 4) | e, v])
    for s in samples:
        out += bytes((v + 256) % 256 for v in s.data)
    with open(path, "wb") as f:
        f.write(out)
