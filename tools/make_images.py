# Draws every picture of the game (playfield, crossing tiles, cars, menu, splash) into data/images.
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

from artlib import *

W, H = 320, 240

# Road geometry of the playfield: (first, last) pixel of each road, both included.
VERTICAL_ROADS = [(110, 140), (180, 210)]
HORIZONTAL_ROADS = [(80, 105), (135, 160)]
# Centre marking of each road: the free column or row between its two lanes.
VERTICAL_CENTRES = [124, 194]
HORIZONTAL_CENTRES = [93, 148]
CORNERS = [(110, 80), (180, 80), (110, 135), (180, 135)]
TILE_W, TILE_H = 31, 26
STATUS_H = 16
FONT_DIR = "/usr/share/fonts/truetype/dejavu/"

# A car seen from above, front to the right, 12 long and 9 across.
# o outline, b body, h roof, g glass, y headlight, r tail light, k tyre.
CAR_MAP = [
    "..kk....kk..",
    ".oooooooooo.",
    "rbbbbbbbbbby",
    "obghhhhggbbo",
    "obghhhhggbbo",
    "obghhhhggbbo",
    "rbbbbbbbbbby",
    ".oooooooooo.",
    "..kk....kk..",
]

# Body colours (outline, body, roof) of the four directions.
CAR_COLOURS = {
    "carup": (BLUE_D, BLUE, BLUE_L),
    "cardown": (ORANGE_D, YELLOW, (252, 236, 150)),
    "carleft": (TEAL_D, TEAL, TEAL_L),
    "carright": (RED_D, RED, (240, 130, 110)),
}


# Returns the car sprite for one direction: front to the right, then turned to face its way.
def make_car(name):
    outline, body, roof = CAR_COLOURS[name]
    colours = {"o": outline, "b": body, "h": roof, "g": GLASS, "y": (255, 246, 170),
               "r": (150, 10, 20), "k": TYRE}
    img = Image.new("RGB", (12, 9), KEY)
    paint_map(img, 0, 0, CAR_MAP, colours)
    # A glint on the windscreen.
    img.putpixel((7, 3), GLASS_L)
    turn = {
        "carright": None,
        "carleft": Image.Transpose.FLIP_LEFT_RIGHT,
        "carup": Image.Transpose.ROTATE_90,
        "cardown": Image.Transpose.ROTATE_270,
    }[name]
    return img if turn is None else img.transpose(turn)


# Fills the grass with a calm, speckled texture.
def grass(img, rng):
    draw = ImageDraw.Draw(img)
    draw.rectangle([0, 0, W - 1, H - 1], fill=GRASS)
    for y in range(H):
        for x in range(W):
            r = rng.random()
            if r < 0.05:
                img.putpixel((x, y), GRASS_D)
            elif r < 0.08:
                img.putpixel((x, y), GRASS_L)


# Draws one dashed line of 4 on, 4 off along a road.
def dashes(draw, vertical, pos, start, end, colour):
    for p in range(start, end + 1):
        if (p // 4) % 2 == 0:
            if vertical:
                draw.point((pos, p), fill=colour)
            else:
                draw.point((p, pos), fill=colour)


# Draws the asphalt, pavements, centre markings and stop lines of the four roads.
def roads(img):
    draw = ImageDraw.Draw(img)
    for a, b in VERTICAL_ROADS:
        draw.rectangle([a - 4, 0, b + 4, H - 1], fill=PAVE)
        draw.line([a - 4, 0, a - 4, H - 1], fill=PAVE_D)
        draw.line([b + 4, 0, b + 4, H - 1], fill=PAVE_D)
    for a, b in HORIZONTAL_ROADS:
        draw.rectangle([0, a - 4, W - 1, b + 4], fill=PAVE)
        draw.line([0, a - 4, W - 1, a - 4], fill=PAVE_D)
        draw.line([0, b + 4, W - 1, b + 4], fill=PAVE_D)
    # Paving joints.
    for a, b in VERTICAL_ROADS:
        for y in range(0, H, 6):
            draw.line([a - 3, y, a - 1, y], fill=PAVE_D)
            draw.line([b + 1, y, b + 3, y], fill=PAVE_D)
    for a, b in HORIZONTAL_ROADS:
        for x in range(0, W, 6):
            draw.line([x, a - 3, x, a - 1], fill=PAVE_D)
            draw.line([x, b + 1, x, b + 3], fill=PAVE_D)
    for a, b in VERTICAL_ROADS:
        draw.rectangle([a, 0, b, H - 1], fill=ASPHALT)
        draw.line([a, 0, a, H - 1], fill=KERB)
        draw.line([b, 0, b, H - 1], fill=KERB)
    for a, b in HORIZONTAL_ROADS:
        draw.rectangle([0, a, W - 1, b], fill=ASPHALT)
        draw.line([0, a, W - 1, a], fill=KERB)
        draw.line([0, b, W - 1, b], fill=KERB)
    for (a, b), c in zip(VERTICAL_ROADS, VERTICAL_CENTRES):
        draw.rectangle([a, 80, b, 105], fill=ASPHALT)
        draw.rectangle([a, 135, b, 160], fill=ASPHALT)
        dashes(draw, True, c, 0, H - 1, YELLOW)
    for (a, b), c in zip(HORIZONTAL_ROADS, HORIZONTAL_CENTRES):
        for x0, x1 in [(0, 109), (141, 179), (211, W - 1)]:
            dashes(draw, False, c, x0, x1, YELLOW)
    # Stop lines, one pixel outside each crossing's box, across the lane that arrives there.
    for cx, cy in CORNERS:
        vc = VERTICAL_CENTRES[0 if cx == 110 else 1]
        hc = HORIZONTAL_CENTRES[0 if cy == 80 else 1]
        draw.line([cx + 1, cy - 1, vc - 1, cy - 1], fill=WHITE)  # downward lane
        draw.line([vc + 1, cy + 26, cx + 29, cy + 26], fill=WHITE)  # upward lane
        draw.line([cx - 1, cy + 1, cx - 1, hc - 1], fill=WHITE)  # rightward lane
        draw.line([cx + 31, hc + 1, cx + 31, cy + 24], fill=WHITE)  # leftward lane
    # Arrows on the tarmac showing each lane's direction, before the first crossing.
    for vc in VERTICAL_CENTRES:
        arrow(img, vc - 6, 40, "down")
        arrow(img, vc + 6, 200, "up")
        arrow(img, vc - 6, 118, "down")
        arrow(img, vc + 6, 118, "up")
    for hc in HORIZONTAL_CENTRES:
        arrow(img, 50, hc - 5, "right")
        arrow(img, 265, hc + 6, "left")
        arrow(img, 158, hc - 5, "right")
        arrow(img, 162, hc + 6, "left")


ARROW_UP = ["..#..", ".###.", "#.#.#", "..#..", "..#.."]


# Paints a small lane arrow centred on (x, y) pointing the given way.
def arrow(img, x, y, way):
    a = Image.new("RGB", (5, 5), KEY)
    paint_map(a, 0, 0, ARROW_UP, {"#": ASPHALT_L})
    turn = {"up": None, "down": Image.Transpose.FLIP_TOP_BOTTOM,
            "left": Image.Transpose.ROTATE_90, "right": Image.Transpose.ROTATE_270}[way]
    if turn is not None:
        a = a.transpose(turn)
    for py in range(5):
        for px in range(5):
            if a.getpixel((px, py)) != KEY:
                img.putpixel((x - 2 + px, y - 2 + py), a.getpixel((px, py)))


# A round tree seen from above, with its shadow falling to the lower right.
def tree(img, x, y, r):
    draw = ImageDraw.Draw(img)
    draw.ellipse([x - r + 2, y - r + 2, x + r + 2, y + r + 2], fill=GRASS_D)
    draw.ellipse([x - r, y - r, x + r, y + r], fill=LEAF_D)
    draw.ellipse([x - r + 1, y - r, x + r - 1, y + r - 2], fill=LEAF)
    draw.ellipse([x - r + 2, y - r + 1, x, y - 1], fill=LEAF_L)


# A house seen from above: a ridged roof with a light and a dark side and a chimney.
def house(img, x, y, w, h, light, dark):
    draw = ImageDraw.Draw(img)
    draw.rectangle([x + 2, y + 2, x + w + 1, y + h + 1], fill=GRASS_D)
    draw.rectangle([x, y, x + w - 1, y + h - 1], fill=dark)
    draw.rectangle([x, y, x + w - 1, y + h // 2 - 1], fill=light)
    draw.line([x, y + h // 2, x + w - 1, y + h // 2], fill=blend(dark, INK, 0.3))
    for tx in range(x + 2, x + w - 1, 3):
        draw.line([tx, y + 1, tx, y + h // 2 - 2], fill=blend(light, dark, 0.5))
    draw.rectangle([x + w - 6, y + 2, x + w - 4, y + 4], fill=BROWN_D)


# A flower bed: brown soil dotted with flowers.
def flowers(img, x, y, w, h, rng):
    draw = ImageDraw.Draw(img)
    draw.rectangle([x, y, x + w - 1, y + h - 1], fill=BROWN)
    draw.rectangle([x, y, x + w - 1, y + h - 1], outline=BROWN_D)
    for fy in range(y + 1, y + h - 1, 2):
        for fx in range(x + 1 + (fy // 2) % 2, x + w - 1, 2):
            img.putpixel((fx, fy), rng.choice([YELLOW, RED, WHITE, LEAF_L]))


# A pond with a light rim and a ripple.
def pond(img, x, y, w, h):
    draw = ImageDraw.Draw(img)
    draw.ellipse([x - 1, y - 1, x + w, y + h], fill=PAVE_D)
    draw.ellipse([x, y, x + w - 1, y + h - 1], fill=WATER)
    draw.arc([x + 4, y + 3, x + w - 8, y + h - 5], 200, 300, fill=WATER_L)
    draw.arc([x + 10, y + 8, x + w - 4, y + h - 3], 20, 90, fill=WATER_L)


# The playfield: town blocks, roads and the light strip at the top for the status line.
def make_bg():
    rng = random.Random(7)
    img = Image.new("RGB", (W, H), GRASS)
    grass(img, rng)
    # Top-left block.
    house(img, 12, 24, 30, 20, ROOF_RED, ROOF_RED_D)
    house(img, 58, 30, 24, 18, ROOF_SLATE, ROOF_SLATE_D)
    tree(img, 92, 26, 6)
    tree(img, 20, 60, 5)
    flowers(img, 40, 56, 30, 8, rng)
    # Top-middle strip.
    tree(img, 160, 30, 6)
    tree(img, 158, 60, 5)
    # Top-right block.
    house(img, 226, 22, 28, 22, ROOF_SLATE, ROOF_SLATE_D)
    house(img, 272, 26, 34, 18, ROOF_RED, ROOF_RED_D)
    tree(img, 240, 62, 6)
    tree(img, 300, 60, 5)
    flowers(img, 256, 54, 22, 8, rng)
    # Middle row.
    tree(img, 18, 120, 6)
    house(img, 44, 112, 26, 16, ROOF_RED, ROOF_RED_D)
    tree(img, 90, 120, 5)
    flowers(img, 149, 113, 23, 15, rng)
    tree(img, 230, 121, 5)
    house(img, 250, 112, 30, 16, ROOF_SLATE, ROOF_SLATE_D)
    tree(img, 300, 120, 6)
    # Bottom row.
    pond(img, 14, 176, 44, 26)
    tree(img, 80, 180, 7)
    tree(img, 70, 214, 6)
    house(img, 20, 212, 26, 18, ROOF_SLATE, ROOF_SLATE_D)
    tree(img, 160, 182, 6)
    tree(img, 162, 216, 6)
    house(img, 226, 174, 30, 22, ROOF_RED, ROOF_RED_D)
    house(img, 270, 210, 30, 18, ROOF_SLATE, ROOF_SLATE_D)
    tree(img, 292, 182, 7)
    tree(img, 238, 220, 5)
    flowers(img, 264, 178, 10, 22, rng)
    roads(img)
    # The status line is drawn over the top strip: wash it out so the dark red text reads.
    for y in range(STATUS_H):
        for x in range(W):
            img.putpixel((x, y), blend(img.getpixel((x, y)), CREAM, 0.8))
    ImageDraw.Draw(img).line([0, STATUS_H, W - 1, STATUS_H], fill=SLATE)
    return img


# Gate across a closed entry, from the outer edge inwards: a solid bright bar with a red core,
# clear of the asphalt and of the dashed markings whatever colours the player sees, and a dark
# inner edge that makes it a barrier rather than paint.
GATE = [WHITE, RED, WHITE, INK]


# One crossing tile covering the whole box: asphalt, the open road's centre line and lane arrows
# running straight through, and a solid gate across each entry of the road that is held.
def make_tile(vertical_open):
    img = Image.new("RGB", (TILE_W, TILE_H), ASPHALT)
    draw = ImageDraw.Draw(img)
    # Kerb corners where the pavements meet.
    for x, y in [(0, 0), (TILE_W - 1, 0), (0, TILE_H - 1), (TILE_W - 1, TILE_H - 1)]:
        img.putpixel((x, y), KERB)
    vc = VERTICAL_CENTRES[0] - 110
    hc = HORIZONTAL_CENTRES[0] - 80
    if vertical_open:
        dashes(draw, True, vc, 0, TILE_H - 1, YELLOW)
        arrow(img, vc - 6, TILE_H // 2, "down")
        arrow(img, vc + 6, TILE_H // 2, "up")
        for depth, colour in enumerate(GATE):
            draw.line([depth, 1, depth, TILE_H - 2], fill=colour)
            draw.line([TILE_W - 1 - depth, 1, TILE_W - 1 - depth, TILE_H - 2], fill=colour)
    else:
        dashes(draw, False, hc, 0, TILE_W - 1, YELLOW)
        arrow(img, TILE_W // 2, hc - 5, "right")
        arrow(img, TILE_W // 2, hc + 6, "left")
        for depth, colour in enumerate(GATE):
            draw.line([1, depth, TILE_W - 2, depth], fill=colour)
            draw.line([1, TILE_H - 1 - depth, TILE_W - 2, TILE_H - 1 - depth], fill=colour)
    return img


# A round pad button with its letter, centred on (x, y).
def pad_button(img, x, y, letter, face, edge):
    draw = ImageDraw.Draw(img)
    draw.ellipse([x - 7, y - 6, x + 7, y + 8], fill=INK)
    draw.ellipse([x - 7, y - 7, x + 7, y + 7], fill=edge)
    draw.ellipse([x - 6, y - 7, x + 6, y + 5], fill=face)
    draw_text_centred(img, x + 1, y - 4, letter, INK)


# A small key cap with a label, top-left at (x, y); returns its width.
def key_cap(img, x, y, label):
    draw = ImageDraw.Draw(img)
    w = text_width(label) + 8
    draw.rectangle([x, y + 1, x + w - 1, y + 12], fill=INK)
    draw.rectangle([x, y, x + w - 1, y + 10], fill=SLATE_L)
    draw.rectangle([x + 1, y, x + w - 2, y + 8], fill=PAVE)
    draw_text(img, x + 4, y + 1, label, INK)
    return w


# A strip of road with a few cars along the top of the menu.
def road_band(img, y0, cars, seed):
    draw = ImageDraw.Draw(img)
    draw.rectangle([0, y0, W - 1, y0 + 21], fill=ASPHALT)
    draw.line([0, y0 + 21, W - 1, y0 + 21], fill=KERB)
    dashes(draw, False, y0 + 10, 0, W - 1, YELLOW)
    rng = random.Random(seed)
    for i, name in enumerate(cars):
        car = make_car(name)
        x = 18 + i * (W - 36) // len(cars) + rng.randrange(0, 16)
        y = y0 + (1 if name == "carright" else 11)
        for py in range(car.height):
            for px in range(car.width):
                c = car.getpixel((px, py))
                if c != KEY:
                    img.putpixel((x + px, y + py), c)


# The title in big pixel letters: a yellow-to-orange fill, a dark outline and a drop shadow.
def title(img, cx, y, text, scale):
    w = text_width(text, scale)
    x = cx - w // 2
    mask = Image.new("L", (W, H), 0)
    draw_text(mask, x, y, text, 255, scale)
    outline = mask.filter(ImageFilter.MaxFilter(3))
    for depth in range(1, 5):
        shadow = Image.new("L", (W, H), 0)
        shadow.paste(outline, (0, depth))
        img.paste(RED_D if depth < 4 else INK, (0, 0), shadow)
    img.paste(INK, (0, 0), outline)
    rows = [GOLD_L, YELLOW, YELLOW, YELLOW, ORANGE, ORANGE, ORANGE_D]
    for gy, colour in enumerate(rows):
        band = Image.new("L", (W, H), 0)
        band.paste(mask.crop((0, y + gy * scale, W, y + (gy + 1) * scale)), (0, y + gy * scale))
        img.paste(colour, (0, 0), band)


# A tiny map of the four crossings with the control that switches each of them.
def control_map(img, x, y):
    draw = ImageDraw.Draw(img)
    draw.rectangle([x, y, x + 47, y + 27], fill=GRASS)
    draw.rectangle([x, y, x + 47, y + 27], outline=GRASS_D)
    for vx in (x + 12, x + 30):
        draw.rectangle([vx, y + 1, vx + 5, y + 26], fill=ASPHALT)
    for hy in (y + 6, y + 17):
        draw.rectangle([x + 1, hy, x + 46, hy + 4], fill=ASPHALT)
    for vx in (x + 12, x + 30):
        for hy in (y + 6, y + 17):
            draw.rectangle([vx, hy, vx + 5, hy + 4], outline=YELLOW)
    draw_text(img, x - 5 - text_width("UP"), y + 5, "UP", WHITE)
    draw_text(img, x - 5 - text_width("DOWN"), y + 16, "DOWN", WHITE)
    draw_text(img, x + 53, y + 5, "X", WHITE)
    draw_text(img, x + 53, y + 16, "Y", WHITE)


# The menu: title, how to play, the controls and the three choices with pad button and key.
def make_menu():
    img = Image.new("RGB", (W, H), NAVY)
    draw = ImageDraw.Draw(img)
    # A faint street grid in the background, kept clear of the score area.
    for gx in range(8, W, 32):
        draw.line([gx, 0, gx, H - 1], fill=blend(NAVY, NAVY_L, 0.5))
    for gy in range(12, H, 32):
        draw.line([0, gy, W - 1, gy], fill=blend(NAVY, NAVY_L, 0.5))
    draw.rectangle([92, 24, 258, 54], fill=NAVY)
    road_band(img, 0, ["carright", "carleft", "carright", "carleft"], 3)
    title(img, W // 2, 58, "CROSSINGS", 5)
    draw_text_centred(img, W // 2, 100, "KEEP THE TRAFFIC MOVING!", TEAL_L)
    # How to play.
    draw.rectangle([8, 110, W - 9, 169], fill=NAVY_L)
    draw.rectangle([8, 110, W - 9, 169], outline=SLATE)
    draw_text_centred(img, W // 2, 115, "SWITCH THE CROSSINGS SO THE CARS FLOW.", WHITE)
    draw_text_centred(img, W // 2, 125, "EVERY CAR THAT LEAVES THE SCREEN SCORES.", WHITE)
    control_map(img, 52, 137)
    for i, (what, how) in enumerate([("PAUSE", "START / SPACE"), ("VOLUME", "VOL+ VOL- / + -"),
                                     ("END", "SELECT / ESC")]):
        draw_text(img, 148, 140 + i * 10, what, SLATE_L)
        draw_text(img, 190, 140 + i * 10, how, WHITE)
    # Choices: pad button on the left, desktop key on the right.
    draw_text_centred(img, 28, 178, "PAD", SLATE_L)
    draw_text(img, 236, 178, "KEY", SLATE_L)
    rows = [("B", "TIMED GAME", "B", YELLOW, YELLOW_D),
            ("Y", "LIVES GAME", "Y", TEAL, TEAL_D),
            (None, "QUIT", "ESC", SLATE_L, SLATE)]
    for i, (button, label, key, face, edge) in enumerate(rows):
        y = 194 + i * 17
        if button is None:
            draw.rectangle([10, y - 4, 48, y + 5], fill=edge)
            draw.rectangle([10, y - 4, 48, y + 3], fill=face)
            draw_text(img, 12, y - 3, "SELECT", INK)
        else:
            pad_button(img, 28, y, button, face, edge)
        draw_text(img, 60, y - 6, label, WHITE, 2, shadow=INK)
        key_cap(img, 236, y - 6, key)
    return img


# A quill feather, tip at the lower left, drawn into a w x h picture.
def quill(w, h):
    img = Image.new("RGB", (w, h), KEY)
    ax, ay, bx, by = 3.0, h - 3.0, w - 3.0, 2.0
    length = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / length, (by - ay) / length
    nx, ny = -uy, ux
    for py in range(h):
        for px in range(w):
            dx, dy = px + 0.5 - ax, py + 0.5 - ay
            t = (dx * ux + dy * uy) / length
            d = dx * nx + dy * ny
            if t < 0 or t > 1:
                continue
            if t < 0.13 and abs(d) < 1.2 * (t / 0.13) + 0.3:
                img.putpixel((px, py), INK if t < 0.06 else SLATE_L)
                continue
            s = max(0.0, (t - 0.22) / 0.78)
            width = math.sin(math.pi * min(1.0, s ** 0.7)) * (0.32 * w if d < 0 else 0.2 * w)
            if abs(d) < 0.7 and t < 0.97:
                img.putpixel((px, py), CREAM)
            elif s > 0 and abs(d) < width:
                edge = abs(d) > width - 1.2
                barb = int(t * length + abs(d) * 0.9) % 4
                if edge:
                    c = GOLD_D
                elif barb == 0:
                    c = GOLD_D if d < 0 else GOLD
                else:
                    c = GOLD if d < 0 else GOLD_L
                img.putpixel((px, py), c)
    return img


# The maker's splash: quill emblem, name and a flourish on a dark blue ground.
def make_splash():
    img = Image.new("RGB", (W, H), NAVY)
    bayer = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
    for y in range(H):
        for x in range(W):
            d = ((x - 160) ** 2 / 160 ** 2 + (y - 100) ** 2 / 130 ** 2)
            level = min(15, int(d * 14))
            if bayer[y % 4][x % 4] < level:
                img.putpixel((x, y), INK)
    q = quill(30, 44).resize((60, 88), Image.NEAREST)
    ox, oy = 130, 26
    for py in range(q.height):
        for px in range(q.width):
            c = q.getpixel((px, py))
            if c != KEY:
                img.putpixel((ox + px, oy + py), c)
    draw = ImageDraw.Draw(img)
    # An ink pool under the nib.
    draw.ellipse([116, 110, 146, 118], fill=INK)
    draw.ellipse([120, 111, 142, 116], fill=BLUE_D)
    font = ImageFont.truetype(FONT_DIR + "DejaVuSerif-Bold.ttf", 34)
    draw.fontmode = "1"
    text = "Quillworks"
    box = draw.textbbox((0, 0), text, font=font)
    tx = (W - (box[2] - box[0])) // 2 - box[0]
    draw.text((tx + 2, 128 + 2), text, font=font, fill=GOLD_D)
    draw.text((tx, 128), text, font=font, fill=CREAM)
    draw.line([90, 176, 230, 176], fill=GOLD_D)
    draw.line([110, 178, 210, 178], fill=GOLD_D)
    draw.rectangle([158, 174, 162, 180], fill=GOLD)
    draw_text_centred(img, W // 2, 190, "PRESENTS", SLATE_L)
    return img


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    save_png(make_bg(), os.path.join(out, "bg.png"), allow_key=False)
    save_png(make_tile(True), os.path.join(out, "roadvert.png"), allow_key=False)
    save_png(make_tile(False), os.path.join(out, "roadhorz.png"), allow_key=False)
    for name in CAR_COLOURS:
        save_png(make_car(name), os.path.join(out, name + ".png"), allow_key=True)
    save_png(make_menu(), os.path.join(out, "menu.png"), allow_key=False)
    save_png(make_splash(), os.path.join(out, "quillworks.png"), allow_key=False)


if __name__ == "__main__":
    main()
