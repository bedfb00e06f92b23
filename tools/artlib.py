# Shared pieces of the picture generators: the palette, a 5x7 pixel font and PNG output (also the
# doubled, paletted PNG of the documentation's and the port's pictures).
from PIL import Image, ImageDraw

# Transparent colour of every image the game loads.
KEY = (255, 0, 255)

# The game's palette: every picture is drawn from these colours (plus blends of them).
INK = (16, 18, 32)
NAVY = (26, 30, 58)
NAVY_L = (40, 48, 88)
SLATE = (78, 88, 124)
SLATE_L = (120, 132, 168)
ASPHALT = (70, 72, 82)
ASPHALT_D = (56, 58, 68)
ASPHALT_L = (86, 88, 98)
KERB = (150, 152, 160)
PAVE = (186, 182, 172)
PAVE_D = (160, 156, 148)
WHITE = (242, 240, 230)
CREAM = (250, 244, 226)
YELLOW = (250, 212, 64)
YELLOW_D = (200, 150, 40)
ORANGE = (238, 136, 40)
ORANGE_D = (170, 84, 30)
RED = (214, 52, 48)
RED_D = (140, 28, 40)
GREEN = (70, 200, 90)
GREEN_D = (30, 120, 60)
GRASS = (98, 166, 74)
GRASS_D = (78, 142, 62)
GRASS_L = (124, 188, 90)
LEAF = (52, 124, 62)
LEAF_D = (34, 88, 50)
LEAF_L = (92, 164, 80)
BLUE = (56, 116, 224)
BLUE_D = (30, 62, 150)
BLUE_L = (130, 180, 244)
GLASS = (36, 52, 84)
GLASS_L = (150, 196, 226)
TEAL = (36, 184, 172)
TEAL_D = (18, 112, 112)
TEAL_L = (130, 230, 214)
BROWN = (134, 88, 54)
BROWN_D = (92, 58, 38)
ROOF_RED = (186, 74, 54)
ROOF_RED_D = (136, 50, 40)
ROOF_SLATE = (90, 100, 140)
ROOF_SLATE_D = (64, 72, 106)
WATER = (64, 130, 200)
WATER_L = (120, 180, 232)
GOLD = (236, 186, 70)
GOLD_D = (174, 120, 44)
GOLD_L = (252, 230, 150)
TYRE = (28, 28, 34)

# 5x7 capitals, digits and the punctuation the menu needs ('#' is ink). Glyphs may be narrower.
GLYPHS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": [".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
    " ": ["..", "..", "..", "..", "..", "..", ".."],
    ".": [".", ".", ".", ".", ".", ".", "#"],
    ",": ["..", "..", "..", "..", "..", ".#", "#."],
    ":": [".", "#", ".", ".", ".", "#", "."],
    "!": ["#", "#", "#", "#", "#", ".", "#"],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    "-": ["...", "...", "...", "###", "...", "...", "..."],
    "+": [".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."],
    "/": ["...#", "...#", "..#.", ".##.", ".#..", "#...", "#..."],
    "(": [".#", "#.", "#.", "#.", "#.", "#.", ".#"],
    ")": ["#.", ".#", ".#", ".#", ".#", ".#", "#."],
    "'": ["#", "#", ".", ".", ".", ".", "."],
    "=": ["....", "....", "####", "....", "####", "....", "...."],
    "^": ["..#..", ".###.", "#.#.#", "..#..", "..#..", "..#..", "..#.."],
    "_": ["..#..", "..#..", "..#..", "..#..", "#.#.#", ".###.", "..#.."],
}


# Width in pixels of text in the pixel font at the given scale (used to centre lines).
def text_width(text, scale=1):
    if not text:
        return 0
    return sum((len(GLYPHS[c][0]) + 1) * scale for c in text) - scale


# Draws text in the pixel font with its top-left corner at (x, y); returns the width drawn.
def draw_text(img, x, y, text, colour, scale=1, shadow=None):
    if shadow is not None:
        draw_text(img, x + scale, y + scale, text, shadow, scale)
    draw = ImageDraw.Draw(img)
    cx = x
    for c in text:
        rows = GLYPHS[c]
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit == "#":
                    px, py = cx + gx * scale, y + gy * scale
                    draw.rectangle([px, py, px + scale - 1, py + scale - 1], fill=colour)
        cx += (len(rows[0]) + 1) * scale
    return cx - x - scale


# Draws text centred on the column cx.
def draw_text_centred(img, cx, y, text, colour, scale=1, shadow=None):
    draw_text(img, cx - text_width(text, scale) // 2, y, text, colour, scale, shadow)


# Paints a character map onto img at (x, y): each character is looked up in colours,
# '.' leaves the pixel alone.
def paint_map(img, x, y, rows, colours):
    for gy, row in enumerate(rows):
        for gx, c in enumerate(row):
            if c != ".":
                img.putpixel((x + gx, y + gy), colours[c])


# Mixes colour a towards colour b by t (0 keeps a, 1 gives b).
def blend(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


# True for colours that the 16-bit display turns into the transparent key.
def is_key_equivalent(c):
    return c[0] >= 248 and c[1] < 4 and c[2] >= 248


# Writes img as an RGB PNG; fails when an opaque pixel would turn transparent on screen.
# allow_key: whether exact magenta (the intended transparency) may appear at all.
def save_png(img, path, allow_key):
    img = img.convert("RGB")
    for c in set(img.getdata()):
        if is_key_equivalent(c) and (c != KEY or not allow_key):
            raise SystemExit("%s: colour %r would be transparent" % (path, c))
    img.save(path, "PNG", optimize=True)


# Writes img doubled (each pixel 2x2) as a paletted PNG. A 16-bit frame has few colours: they all
# go into the palette, exactly, or nothing is written.
def save_doubled_png(img, path):
    img = img.convert("RGB")
    big = img.resize((img.width * 2, img.height * 2), Image.NEAREST)
    paletted = big.quantize(colors=256, method=Image.Quantize.MAXCOVERAGE)
    if list(paletted.convert("RGB").getdata()) != list(big.getdata()):
        raise SystemExit("%s: the picture has more colours than a palette holds" % path)
    paletted.save(path, "PNG", optimize=True)
