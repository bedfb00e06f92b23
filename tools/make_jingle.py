# Synthesises the splash jingle, a quill's scratch and a rising chime, into data/music/quill.wav.
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
LENGTH = 1.5


# A bell-like tone: a few slightly inharmonic partials, each fading at its own pace.
def bell(t, freq):
    if t < 0:
        return 0.0
    partials = ((1.0, 1.0, 0.9), (2.0, 0.5, 0.45), (3.01, 0.25, 0.25), (4.2, 0.12, 0.12))
    v = sum(a * math.sin(2 * math.pi * freq * k * t) * math.exp(-t / d) for k, a, d in partials)
    return v * min(1.0, t / 0.004)


def render():
    rng = random.Random(5)
    n = int(RATE * LENGTH)
    out = [0.0] * n
    # The scratch of a quill: three short strokes of band-passed noise.
    low = band = 0.0
    for i in range(int(RATE * 0.3)):
        t = i / RATE
        stroke = t % 0.1
        env = math.sin(math.pi * min(1.0, stroke / 0.08)) ** 2 if stroke < 0.08 else 0.0
        x = rng.uniform(-1, 1)
        low += 0.25 * (x - low - band)
        band += 0.25 * low
        out[i] += 0.5 * band * env
    # A rising chime (G5 C6 E6) settling on a C major chord.
    notes = ((0.30, 783.99), (0.42, 1046.5), (0.54, 1318.5), (0.66, 523.25), (0.66, 659.26),
             (0.66, 1567.98))
    for i in range(n):
        t = i / RATE
        out[i] += sum(0.3 * bell(t - start, f) for start, f in notes)
    fade = int(RATE * 0.15)
    for i in range(fade):
        out[n - 1 - i] *= i / fade
    peak = max(abs(v) for v in out)
    return [round(v / peak * 0.7 * 32767) for v in out]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with wave.open(os.path.join(out, "quill.wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", v) for v in render()))


if __name__ == "__main__":
    main()
