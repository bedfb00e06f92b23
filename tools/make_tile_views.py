# Draws the crossing tiles on the playfield as they look in colour, in greyscale and to players
# with protanopia or deuteranopia, into one picture for the docs.
import sys

from PIL import Image

from artlib import INK, NAVY, WHITE, draw_text, draw_text_centred

# Part of the playfield around the top-left crossing (corner 110, 80) that each view shows.
CROP = (88, 58, 163, 128)
CORNER = (110, 80)
SCALE = 3
GAP = 12
LABEL_H = 24

# What each row shows: tile, its caption, and a car held at the tile's closed side.
ROWS = [
    ("roadvert", "VERTICAL ROAD OPEN", "carright", (97, 83)),
    ("roadhorz", "HORIZONTAL ROAD OPEN", "cardown", (113, 67)),
]

# Colour vision deficiencies at full severity, Machado, Oliveira and Fernandes (2009), as
# matrices on linear RGB.
PROTANOPIA = [[0.152286, 1.052583, -0.204868],
              [0.114503, 0.786281, 0.099216],
              [-0.003882, -0.048116, 1.051998]]
DEUTERANOPIA = [[0.367322, 0.860646, -0.227968],
                [0.280085, 0.672501, 0.047413],
                [-0.011820, 0.042940, 0.968881]]


# sRGB component (0 to 255) to linear light (0 to 1), and back.
def to_linear(v):
    s = v / 255.0
    return s / 12.92 if s <= 0.04045 else ((s + 0.055) / 1.055) ** 2.4


def to_srgb(v):
    v = min(1.0, max(0.0, v))
    s = v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return round(s * 255)


# Returns a function that maps one sRGB colour through a deficiency matrix.
def simulate(matrix):
    def apply(c):
        lin = [to_linear(v) for v in c]
        return tuple(to_srgb(sum(row[i] * lin[i] for i in range(3))) for row in matrix)
    return apply


# ITU-R BT.601 luma of an sRGB colour, as a grey.
def grey(c):
    y = round(0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2])
    return (y, y, y)


VIEWS = [
    ("COLOUR", None),
    ("GREYSCALE", grey),
    ("PROTANOPIA", simulate(PROTANOPIA)),
    ("DEUTERANOPIA", simulate(DEUTERANOPIA)),
]


# Pastes sprite onto img at (x, y), leaving its magenta pixels out as the game does.
def paste_keyed(img, sprite, x, y):
    for py in range(sprite.height):
        for px in range(sprite.width):
            c = sprite.getpixel((px, py))
            if c != (255, 0, 255):
                img.putpixel((x + px, y + py), c)


# The playfield crop with one tile in place and one car waiting at it.
def scene(images, tile, car, pos):
    field = Image.open(images + "/bg.png").convert("RGB")
    paste_keyed(field, Image.open(images + "/" + tile + ".png").convert("RGB"), *CORNER)
    paste_keyed(field, Image.open(images + "/" + car + ".png").convert("RGB"), *pos)
    return field.crop(CROP)


# Maps every pixel of img through view (None keeps the colours).
def recolour(img, view):
    if view is None:
        return img.copy()
    out = img.copy()
    out.putdata([view(c) for c in img.getdata()])
    return out


def main():
    images, out = sys.argv[1], sys.argv[2]
    cw = (CROP[2] - CROP[0]) * SCALE
    ch = (CROP[3] - CROP[1]) * SCALE
    left = GAP
    row_h = LABEL_H + ch + GAP
    sheet = Image.new("RGB", (left + len(VIEWS) * (cw + GAP), LABEL_H + len(ROWS) * row_h), NAVY)
    for col, (name, _) in enumerate(VIEWS):
        draw_text_centred(sheet, left + col * (cw + GAP) + cw // 2, 6, name, WHITE, 2, shadow=INK)
    for row, (tile, caption, car, pos) in enumerate(ROWS):
        y = LABEL_H + row * row_h
        draw_text(sheet, left, y + 6, tile.upper() + ".PNG: " + caption, WHITE, 2, shadow=INK)
        picture = scene(images, tile, car, pos)
        for col, (_, view) in enumerate(VIEWS):
            big = recolour(picture, view).resize((cw, ch), Image.NEAREST)
            sheet.paste(big, (left + col * (cw + GAP), y + LABEL_H))
    sheet.save(out, "PNG", optimize=True)


if __name__ == "__main__":
    main()
