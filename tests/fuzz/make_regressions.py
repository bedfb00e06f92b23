#!/usr/bin/python3
"""Writes the kept regressions of the data files' fuzz targets into tests/fuzz/regressions/KIND/:
the inputs that crashed, hung or leaked in a loader before the game's checks refused them, each
made here from its description. Run it again after changing it; the files are kept in git."""

import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "regressions")


def riff_wave(*chunks):
    body = b"".join(kind + struct.pack("<I", len(data)) + data for kind, data in chunks)
    return b"RIFF" + struct.pack("<I", len(body) + 4) + b"WAVE" + body


def fmt(rate=22050, channels=1, bits=16, encoding=1):
    return b"fmt ", struct.pack("<HHIIHH", encoding, channels, rate, rate * channels * bits // 8,
                                max(1, channels * bits // 8), bits)


SOUND = (b"data", bytes(64))


def extended(rate):
    """A whole number of Hz as an AIFF's 80-bit float."""
    if rate == 0:
        return bytes(10)
    exponent = rate.bit_length() - 1
    return struct.pack(">HQ", 16383 + exponent, rate << (63 - exponent))


def aiff(rate=22050, channels=1, bits=16, frames=16):
    comm = struct.pack(">HIH", channels, frames, bits) + extended(rate)
    ssnd = struct.pack(">II", 0, 0) + bytes(64)
    body = (b"COMM" + struct.pack(">I", len(comm)) + comm
            + b"SSND" + struct.pack(">I", len(ssnd)) + ssnd)
    return b"FORM" + struct.pack(">I", len(body) + 4) + b"AIFF" + body


def png_header(width, height):
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + struct.pack(">I", len(ihdr)) + b"IHDR" + ihdr
            + struct.pack(">I", zlib.crc32(b"IHDR" + ihdr)))


REGRESSIONS = {
    "music": {
        # SDL_mixer's WAV streamer freed a first chunk other than "fmt " twice.
        "wav-junk-first.wav": riff_wave((b"JUNK", bytes(28)), fmt(), SOUND),
        # The conversion SDL builds for these crashed (0 Hz, 0 channels) or corrupted the heap.
        "wav-0-hz.wav": riff_wave(fmt(rate=0), SOUND),
        "wav-1-hz.wav": riff_wave(fmt(rate=1), SOUND),
        "wav-0-channels.wav": riff_wave(fmt(channels=0), SOUND),
        "aiff-0-hz.aiff": aiff(rate=0),
        "aiff-1-hz.aiff": aiff(rate=1),
        "aiff-0-channels.aiff": aiff(channels=0),
        # Mix_LoadMUS kept its file open when it could not read 12 bytes.
        "empty": b"",
        "4-bytes": b"M.K.",
        "11-bytes": b"RIFF\0\0\0\0WAV",
    },
    "jingle": {
        # SDL 1.2's conversion wrote past its table of steps at rates far from the mixer's.
        "2-hz.wav": riff_wave(fmt(rate=2), SOUND),
        "0-hz.wav": riff_wave(fmt(rate=0), SOUND),
        "20-mhz.wav": riff_wave(fmt(rate=20_000_000), SOUND),
        "0-channels.wav": riff_wave(fmt(channels=0), SOUND),
        # SDL 1.2's ADPCM decoders overran their buffers on bad data.
        "ms-adpcm.wav": riff_wave(fmt(encoding=2, bits=4), SOUND),
        "ima-adpcm.wav": riff_wave(fmt(encoding=0x11, bits=4), SOUND),
    },
    "picture": {
        # SDL_image decoded a picture of any claimed size whole.
        "16000x16000.png": png_header(16000, 16000) + b"\0\0\0\0IEND\xaeB`\x82",
    },
}


def main():
    for kind, files in REGRESSIONS.items():
        folder = os.path.join(ROOT, kind)
        os.makedirs(folder, exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as out:
                out.write(data)


if __name__ == "__main__":
    main()
