#!/usr/bin/python3
"""A built-in panel's EDID: one mode, the panel's own, and no other.

    edid.py WIDTHxHEIGHT FILE

QEMU's virtual screen offers many modes beside the one it is given, as an HDMI screen does; a
handheld's built-in panel has one. The emulated handheld's kernel reads this EDID in place of
QEMU's (drm.edid_firmware), so a program there finds only the panel's mode, 60 frames a second.
"""

import sys


def detailed_timing(width, height):
    """The 18-byte detailed timing of width x height at 60 Hz, with small blanking."""
    hblank, vblank = 160, 30
    hsync_offset, hsync_width, vsync_offset, vsync_width = 48, 32, 3, 5
    clock = (width + hblank) * (height + vblank) * 60 // 10000
    return bytes([
        clock & 0xFF, clock >> 8,
        width & 0xFF, hblank & 0xFF, ((width >> 8) << 4) | (hblank >> 8),
        height & 0xFF, vblank & 0xFF, ((height >> 8) << 4) | (vblank >> 8),
        hsync_offset, hsync_width, (vsync_offset << 4) | vsync_width, 0,
        0, 0, 0,  # the image's size in mm: not given
        0, 0, 0x1E,  # no border; digital separate sync, both positive
    ])


def descriptor(kind, text):
    """A display descriptor: the panel's name (0xFC) or none (0x10)."""
    if kind == 0x10:
        return bytes([0, 0, 0, kind]) + bytes(14)
    body = text.encode()[:12] + b"\n"
    return bytes([0, 0, 0, kind, 0]) + body.ljust(13, b" ")


def edid(width, height):
    block = bytearray()
    block += b"\x00\xff\xff\xff\xff\xff\xff\x00"
    block += bytes([0x0D, 0xF3])  # the maker's three letters, "COS"
    block += bytes([0x01, 0x00, 0x01, 0x00, 0x00, 0x00])  # product and serial
    block += bytes([1, 36])  # week 1 of 2026
    block += bytes([1, 4])  # EDID 1.4
    block += bytes([0x80, 0, 0, 0x78, 0x0A])  # digital, size unknown, gamma 2.2, RGB
    block += bytes([0xEE, 0x91, 0xA3, 0x54, 0x4C, 0x99, 0x26, 0x0F, 0x50, 0x54])  # sRGB colours
    block += bytes([0, 0, 0])  # no established timings
    block += b"\x01\x01" * 8  # no standard timings
    block += detailed_timing(width, height)
    block += descriptor(0xFC, "handheld")
    block += descriptor(0x10, "")
    block += descriptor(0x10, "")
    block += bytes([0])  # no extension blocks
    block += bytes([(-sum(block)) & 0xFF])
    assert len(block) == 128
    return bytes(block)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    width, height = (int(n) for n in sys.argv[1].split("x"))
    with open(sys.argv[2], "wb") as file:
        file.write(edid(width, height))
    return 0


if __name__ == "__main__":
    sys.exit(main())
