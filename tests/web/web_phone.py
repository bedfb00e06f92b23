"""The web page played as a phone player plays it, with a finger only: Chromium's mobile
emulation at 3 device pixels per CSS pixel, touch events through CDP, in portrait (390x844) and
in landscape (844x390). Checks the start and the menu by taps, the picture across the width of
the upright phone and at a whole scale of device pixels on its side, the touch controls' size,
names, labels and place, the touch help, a game started by a tap, a tap near a crossing but off
its tile, a tap far from every crossing, the pause by its control and the resume by a tap on the
picture, the pause of a hidden (minimised) page, the volume controls and the end control; the
layout on smaller and larger screens down to 240x180 and after a change of the device pixel
ratio alone; a tap a row off QUIT, which asks before it quits. Each check waits for what the
page shows.

Usage: web_phone.py PAGE_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page as web  # noqa: E402
from page import count_lines, frames_stop, runs, tap_game, tile, wait_shows  # noqa: E402
from harness import TILES, TILE_W, TILE_H  # noqa: E402

PORTRAIT, LANDSCAPE = (390, 844), (844, 390)
TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT = 0, 1, 2, 3
# The menu's rows (x, y of a point inside each), and a point 10 px below the lives row, in the
# quit row.
TIMED_ROW, LIVES_ROW, BELOW_LIVES = (160, 194), (160, 211), (160, 229)
CONTROLS = {"pause": "Pause", "end": "End game", "volume-down": "Volume down",
            "volume-up": "Volume up", "fullscreen": "Full screen"}
MIN_TARGET = 48
# Where the controls lie over the picture, they are at least this large.
MIN_OVER_TARGET = 40
# Pause and End game are kept at least this far apart.
END_APART = 24
# A picture filling the upright phone's width takes at least this share of it.
FILLED = 0.95


def games_started(page):
    return count_lines(page, "Starting game")


def music_volume(page):
    return page.js("return SDL.music.audio ? SDL.music.audio.volume : null")


def check_start_by_tap(page):
    web.wait_for("the start overlay's invitation", lambda: page.js(
        "return document.getElementById('start-text').textContent") ==
        "click, tap or press a key to play")
    page.tap_element("start")
    wait_shows(page, "quillworks", "the splash after a tap on the overlay")
    wait_shows(page, "menu", "the menu after the splash")


def overlap(a, b):
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and
            a[1] < b[1] + b[3] and b[1] < a[1] + a[3])


def labels_outside(page):
    """The controls whose label's box reaches out of the button's box (within its border)."""
    return page.js("""
        var out = [];
        document.querySelectorAll('#controls button').forEach(function(b) {
            if (b.offsetParent === null) return;
            var r = document.createRange();
            r.selectNodeContents(b);
            var t = r.getBoundingClientRect(), box = b.getBoundingClientRect();
            if (t.left < box.left || t.right > box.right || t.top < box.top ||
                t.bottom > box.bottom) {
                out.push([b.id, b.textContent, [t.left, t.top, t.width, t.height],
                          [box.left, box.top, box.width, box.height]]);
            }
        });
        return out;""")


def gap(a, b):
    """The distance between two boxes (0 where they touch or overlap)."""
    dx = max(0, max(a[0], b[0]) - min(a[0] + a[2], b[0] + b[2]))
    dy = max(0, max(a[1], b[1]) - min(a[1] + a[3], b[1] + b[3]))
    return (dx * dx + dy * dy) ** 0.5


def check_controls_fit(page, what, target):
    """Every shown control inside the window, at least target CSS px square, its label inside
    it, and End game well apart from Pause."""
    width, height = page.js("return [innerWidth, innerHeight]")
    for element_id in CONTROLS:
        if not page.js("return document.getElementById(arguments[0]).offsetParent !== null",
                       element_id):
            continue
        box = page.box(element_id)
        assert box[2] >= target and box[3] >= target, (what, element_id, box)
        assert box[0] >= 0 and box[1] >= 0 and box[0] + box[2] <= width + 0.1 and \
            box[1] + box[3] <= height + 0.1, (what, element_id, box, width, height)
    outside = labels_outside(page)
    assert not outside, f"{what}: labels outside their buttons: {outside}"
    if page.js("return document.getElementById('end').offsetParent !== null"):
        apart = gap(page.box("pause"), page.box("end"))
        assert apart >= END_APART, f"{what}: End game {apart:.0f} px from Pause"


def check_layout(page, layout):
    """The picture across the upright phone's width, each game pixel a run of 3 or 4 device
    pixels, or at a whole scale on its side, each game pixel the same square of device pixels;
    the controls beside or below it, each at least 48x48 CSS pixels with its name, its label
    inside it; the touch help clear of both."""
    web.wait_for(f"the page's {layout} layout", lambda: page.js(
        "return crossingsPage.layout") == layout)
    scale = page.js("return crossingsPage.scale")
    picture = page.box("picture")
    width, height = page.js("return [innerWidth, innerHeight]")
    ratio = web.PHONE_RATIO
    # The browser lays boxes out in 64ths of a CSS pixel: within that of whole device pixels.
    assert abs(picture[2] * ratio - 320 * scale) < 0.1 and \
        abs(picture[3] * ratio - 240 * scale) < 0.1, (picture, scale)
    if height > width:
        assert picture[2] >= FILLED * width and 3 <= scale < 4, \
            f"the upright picture is {picture[2]} of {width} px wide at scale {scale}"
    else:
        assert scale == int(scale), f"scale {scale} on the phone's side"
    assert picture[0] >= 0 and picture[1] >= 0 and picture[0] + picture[2] <= width and \
        picture[1] + picture[3] <= height, (picture, width, height)
    bar = page.box("controls")
    if layout == "below":
        assert bar[1] >= picture[1] + picture[3] - 0.1, (bar, picture)
    else:
        assert bar[0] >= picture[0] + picture[2] - 0.1, (bar, picture)
    for element_id, name in CONTROLS.items():
        box = page.box(element_id)
        assert box[2] >= MIN_TARGET and box[3] >= MIN_TARGET, (element_id, box)
        assert not overlap(box, picture), (element_id, box, picture)
        assert box[0] + box[2] <= width and box[1] + box[3] <= height, (element_id, box)
        # The accessible name of a button without a label of its own is its text.
        label = page.js("var e = document.getElementById(arguments[0]);"
                        "return e.getAttribute('aria-label') || e.textContent", element_id)
        assert label == name, (element_id, label)
    check_controls_fit(page, layout, MIN_TARGET)
    help_box = page.box("help")
    assert page.js("return !document.getElementById('help').hidden"), "touch help on a phone"
    assert "tap a crossing" in page.js("return document.getElementById('help').textContent")
    assert not overlap(help_box, picture) and not overlap(help_box, bar) and \
        help_box[1] + help_box[3] <= height, (help_box, picture, bar)
    # The menu stands still: each game pixel is one s x s square of the screen's pixels.
    frame = page.frame()
    shot = page.screenshot()
    left, top = round(picture[0] * ratio), round(picture[1] * ratio)
    assert abs(picture[0] * ratio - left) < 0.1 and abs(picture[1] * ratio - top) < 0.1, \
        f"the picture starts on a whole device pixel ({picture[0]}, {picture[1]})"
    # Each game pixel covers the device pixels from floor(x * scale) to floor((x + 1) * scale)
    # (all of them at a whole scale; those clear of its edges at another, where the browser may
    # place a run's edge either way).
    wrong = 0
    edge = 0 if scale == int(scale) else 1
    for y in range(0, 240, 3):
        for x in range(0, 320, 3):
            want = frame.pixel(x, y)
            for sy in range(int(y * scale) + edge, int((y + 1) * scale) - edge):
                for sx in range(int(x * scale) + edge, int((x + 1) * scale) - edge):
                    got = shot.pixel(left + sx, top + sy)
                    if max(abs(a - b) for a, b in zip(got, want)) > 3:
                        wrong += 1
    assert wrong == 0, f"{wrong} device pixels differ from their game pixel at scale {scale}"
    print(f"{layout}: scale {scale}, picture {picture}, controls {bar}")


def check_game_by_tap(page, row):
    games = games_started(page)
    tap_game(page, *row)
    web.wait_for("a tap on the menu's row to start a game",
                 lambda: games_started(page) > games)
    wait_shows(page, "bg", "the playfield", needed=0.7)
    web.wait_for("the controls to wake for the game", lambda: page.js(
        "return !document.getElementById('end').disabled"))


def check_crossings_by_touch(page):
    """A tap 25 px above the top-left tile's centre, off the tile, switches it; a tap in the
    middle of the four crossings, far from each, switches none; then a tap below the
    bottom-right tile switches that one, so the far tap was taken before it."""
    assert tile(page, TOP_LEFT) == "horizontal"
    x, y = TILES[TOP_LEFT]
    tap_game(page, x + TILE_W // 2, y + TILE_H // 2 - 25)
    web.wait_for("a tap near the top-left crossing to switch it",
                 lambda: tile(page, TOP_LEFT) == "vertical")
    before = [tile(page, k) for k in range(4)]
    tap_game(page, 160, 120)
    x, y = TILES[BOTTOM_RIGHT]
    tap_game(page, x + TILE_W // 2, y + TILE_H + 8)
    web.wait_for("a tap below the bottom-right crossing to switch it",
                 lambda: tile(page, BOTTOM_RIGHT) != before[BOTTOM_RIGHT])
    after = [tile(page, k) for k in range(3)]
    assert after == before[:3], f"the far tap switched a crossing: {before} then {after}"


def set_screen(page, width, height, ratio):
    page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": True})


def laid_out(page, layout, ratio):
    """Whether the page shows the layout, with the picture at its scale for this ratio and
    inside the window."""
    return page.js("""
        var r = document.getElementById('picture').getBoundingClientRect();
        return crossingsPage.layout == arguments[0] && devicePixelRatio == arguments[1]
            && Math.abs(r.width * arguments[1] - 320 * crossingsPage.scale) < 0.1
            && r.left >= 0 && r.top >= 0 && r.right <= innerWidth + 0.1
            && r.bottom <= innerHeight + 0.1;""", layout, ratio)


def check_other_screens(page):
    """A smaller phone, a tablet and a tiny window at 1 and 3 device pixels a CSS pixel: the
    whole picture in the window, every control in it with its label inside, the smallest
    with the controls over the picture."""
    for width, height, ratio, layout in ((360, 640, 3, "below"), (820, 1180, 2, "below"),
                                         (240, 180, 1, "over"), (240, 180, 3, "over")):
        what = f"{width}x{height} at {ratio}"
        set_screen(page, width, height, ratio)
        web.wait_for(f"the {layout} layout on {what}", lambda: laid_out(page, layout, ratio))
        check_controls_fit(page, what, MIN_OVER_TARGET if layout == "over" else MIN_TARGET)
        if layout == "over":
            shown = page.js("return Array.prototype.filter.call(document.querySelectorAll("
                            "'#controls button'), function(b) { return b.offsetParent; })"
                            ".map(function(b) { return b.id; })")
            assert sorted(shown) == sorted(CONTROLS), f"{what}: in a game, {shown} shown"
        print(f"{what}: {layout}, scale {page.js('return crossingsPage.scale')}")
    set_screen(page, *PORTRAIT, web.PHONE_RATIO)
    web.wait_for("the upright phone's layout again",
                 lambda: laid_out(page, "below", web.PHONE_RATIO))


def check_small_menu(page):
    """On the menu of a 240x180 screen only Full screen acts, and it keeps clear of the menu's
    rows."""
    set_screen(page, 240, 180, web.PHONE_RATIO)
    web.wait_for("the over layout on the menu", lambda: laid_out(page, "over", web.PHONE_RATIO))
    shown = page.js("return Array.prototype.filter.call(document.querySelectorAll("
                    "'#controls button'), function(b) { return b.offsetParent; })"
                    ".map(function(b) { return b.id; })")
    assert shown == ["fullscreen"], f"on the menu, {shown} shown"
    check_controls_fit(page, "the 240x180 menu", MIN_OVER_TARGET)
    left, top, width, height = page.box("picture")
    rows = (left, top + 186 * height / 240, width, 51 * height / 240)
    assert not overlap(page.box("fullscreen"), rows), (page.box("fullscreen"), rows)
    page.set_phone(*LANDSCAPE)
    web.wait_for("the landscape layout again",
                 lambda: laid_out(page, "beside", web.PHONE_RATIO))


def check_ratio_change(page):
    """The device pixel ratio alone changes in a game (as on a move to a screen of another
    scale): the picture takes a whole scale of the new device pixels, and again when it changes
    back."""
    width, height = page.js("return [innerWidth, innerHeight]")
    for ratio in (2, web.PHONE_RATIO):
        set_screen(page, width, height, ratio)
        web.wait_for(f"the picture refitted at {ratio} device pixels a CSS pixel",
                     lambda: laid_out(page, "beside", ratio) and
                     page.js("return crossingsPage.scale") == min(
                         (width - 64) * ratio // 320, height * ratio // 240))


def check_quit_asks(page):
    """On the menu, a tap 10 px below LIVES GAME (in the QUIT row) asks before it quits; No
    keeps the menu, whose next tap starts a game; a tap on QUIT and then Yes quits."""
    tap_game(page, *BELOW_LIVES)
    web.wait_for("the question before quitting", lambda: page.js(
        "return !document.getElementById('ask-quit').hidden"))
    assert page.js("return document.getElementById('goodbye').hidden"), "quit without asking"
    page.tap_element("quit-no")
    web.wait_for("No to put the question away", lambda: page.js(
        "return document.getElementById('ask-quit').hidden"))
    check_game_by_tap(page, LIVES_ROW)
    check_end_control(page)
    tap_game(page, 160, 228)
    web.wait_for("the question before quitting again", lambda: page.js(
        "return !document.getElementById('ask-quit').hidden"))
    page.tap_element("quit-yes")
    web.wait_for("Yes to quit", lambda: page.js(
        "return !document.getElementById('goodbye').hidden"))


def paused_shown(page):
    return page.js("return !document.getElementById('paused').hidden"
                   " && document.getElementById('pause').textContent == 'Resume'")


def check_pause_control(page):
    assert runs(page), "the game runs before the pause"
    page.tap_element("pause")
    web.wait_for("the pause control to stop the game", lambda: frames_stop(page))
    web.wait_for("the page to say the game is paused", lambda: paused_shown(page))
    assert "PAUSED" in page.js("return document.getElementById('paused').textContent")
    outside = labels_outside(page)
    assert not outside, f"labels outside their buttons in the pause: {outside}"
    tap_game(page, 20, 200)
    assert runs(page), "a tap on the picture resumes the game"
    assert not paused_shown(page)


def window_state(page, state):
    window = page.driver.execute_cdp_cmd("Browser.getWindowForTarget", {})["windowId"]
    page.driver.execute_cdp_cmd("Browser.setWindowBounds",
                                {"windowId": window, "bounds": {"windowState": state}})


def check_hidden_page(page):
    window_state(page, "minimized")
    web.wait_for("the minimised page to be hidden", lambda: page.js("return document.hidden"))
    web.wait_for("the hidden page's game to pause", lambda: paused_shown(page))
    window_state(page, "normal")
    web.wait_for("the page to show again", lambda: not page.js("return document.hidden"))
    assert frames_stop(page) and paused_shown(page), "the game stays paused once shown again"
    tap_game(page, 300, 20)
    assert runs(page), "a tap resumes the game after the hidden page"


def check_volume_controls(page):
    volume = web.wait_for("the music", lambda: music_volume(page))
    # The game's sound starts at its master volume, 64 of the mixer's 128.
    assert abs(volume - 64 / 128) < 1e-6, f"the music starts at {volume}, not at half volume"
    page.tap_element("volume-down")
    web.wait_for("Volume down to lower the music", lambda: music_volume(page) < volume)
    lower = music_volume(page)
    page.tap_element("volume-up")
    web.wait_for("Volume up to raise it again", lambda: music_volume(page) > lower)


def check_end_control(page):
    page.tap_element("end")
    wait_shows(page, "menu", "the end control to bring the menu back", needed=0.8)
    web.wait_for("the controls to rest on the menu", lambda: page.js(
        "return document.getElementById('end').disabled"
        " && document.getElementById('pause').disabled"))


def main():
    with web.Page(sys.argv[1], phone=PORTRAIT) as page:
        check_start_by_tap(page)
        check_layout(page, "below")
        check_game_by_tap(page, TIMED_ROW)
        check_crossings_by_touch(page)
        check_other_screens(page)
        check_pause_control(page)
        check_hidden_page(page)
        check_volume_controls(page)
        check_end_control(page)
        page.set_phone(*LANDSCAPE)
        check_layout(page, "beside")
        check_game_by_tap(page, LIVES_ROW)
        check_ratio_change(page)
        check_crossings_by_touch(page)
        check_pause_control(page)
        check_end_control(page)
        check_small_menu(page)
        check_quit_asks(page)
    print("web_phone: all checks passed")


if __name__ == "__main__":
    main()
