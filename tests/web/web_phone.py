"""The web page played as a phone player plays it, with a finger only: Chromium's mobile
emulation at 3 device pixels per CSS pixel, touch events through CDP, in portrait (390x844) and
in landscape (844x390). Checks the start and the menu by taps, the picture at a whole scale of
device pixels, the touch controls' size, names and place, a game started by a tap, a tap near a
crossing but off its tile, a tap far from every crossing, the pause by its control and the resume
by a tap on the picture, the pause of a hidden (minimised) page, the volume controls and the end
control. Each check waits for what the page shows.

Usage: web_phone.py PAGE_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page as web  # noqa: E402
from page import count_lines, frames_stop, tap_game, tile, wait_shows  # noqa: E402
from harness import TILES, TILE_W, TILE_H  # noqa: E402

PORTRAIT, LANDSCAPE = (390, 844), (844, 390)
TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT = 0, 1, 2, 3
# The menu's rows (x, y of a point inside each).
TIMED_ROW, LIVES_ROW = (160, 194), (160, 211)
CONTROLS = {"pause": "Pause", "end": "End game", "volume-down": "Volume down",
            "volume-up": "Volume up", "fullscreen": "Full screen"}
MIN_TARGET = 48


def games_started(page):
    return count_lines(page, "Starting game")


def music_volume(page):
    return page.js("return SDL.music.audio ? SDL.music.audio.volume : null")


def check_start_by_tap(page):
    web.wait_for("the start overlay's invitation", lambda: page.js(
        "return document.getElementById('start-text').textContent") ==
        "click, tap or press a key to play", timeout=30)
    page.tap_element("start")
    wait_shows(page, "quillworks", "the splash after a tap on the overlay")
    wait_shows(page, "menu", "the menu after the splash")


def overlap(a, b):
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and
            a[1] < b[1] + b[3] and b[1] < a[1] + a[3])


def check_layout(page, layout):
    """The picture at a whole scale, each game pixel the same square of device pixels, and the
    controls beside or below it, each at least 48x48 CSS pixels with its name."""
    web.wait_for(f"the page's {layout} layout", lambda: page.js(
        "return crossingsPage.layout") == layout, timeout=10)
    scale = page.js("return crossingsPage.scale")
    picture = page.box("picture")
    width, height = page.js("return [innerWidth, innerHeight]")
    ratio = web.PHONE_RATIO
    # The browser lays boxes out in 64ths of a CSS pixel: within that of whole device pixels.
    assert abs(picture[2] * ratio - 320 * scale) < 0.1 and \
        abs(picture[3] * ratio - 240 * scale) < 0.1, (picture, scale)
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
    # The menu stands still: each game pixel is one s x s square of the screen's pixels.
    frame = page.frame()
    shot = page.screenshot()
    left, top = round(picture[0] * ratio), round(picture[1] * ratio)
    assert abs(picture[0] * ratio - left) < 0.1 and abs(picture[1] * ratio - top) < 0.1, \
        f"the picture starts on a whole device pixel ({picture[0]}, {picture[1]})"
    wrong = 0
    for y in range(0, 240, 3):
        for x in range(0, 320, 3):
            want = frame.pixel(x, y)
            for dy in range(scale):
                for dx in range(scale):
                    got = shot.pixel(left + x * scale + dx, top + y * scale + dy)
                    if max(abs(a - b) for a, b in zip(got, want)) > 3:
                        wrong += 1
    assert wrong == 0, f"{wrong} device pixels differ from their game pixel at scale {scale}"
    print(f"{layout}: scale {scale}, picture {picture}, controls {bar}")


def check_game_by_tap(page, row):
    games = games_started(page)
    tap_game(page, *row)
    web.wait_for("a tap on the menu's row to start a game",
                 lambda: games_started(page) > games, timeout=10)
    wait_shows(page, "bg", "the playfield", needed=0.7)
    web.wait_for("the controls to wake for the game", lambda: page.js(
        "return !document.getElementById('end').disabled"), timeout=10)


def check_crossings_by_touch(page):
    """A tap 25 px above the top-left tile's centre, off the tile, switches it; a tap in the
    middle of the four crossings, far from each, switches none; then a tap below the
    bottom-right tile switches that one, so the far tap was taken before it."""
    assert tile(page, TOP_LEFT) == "horizontal"
    x, y = TILES[TOP_LEFT]
    tap_game(page, x + TILE_W // 2, y + TILE_H // 2 - 25)
    web.wait_for("a tap near the top-left crossing to switch it",
                 lambda: tile(page, TOP_LEFT) == "vertical", timeout=10)
    before = [tile(page, k) for k in range(4)]
    tap_game(page, 160, 120)
    x, y = TILES[BOTTOM_RIGHT]
    tap_game(page, x + TILE_W // 2, y + TILE_H + 8)
    web.wait_for("a tap below the bottom-right crossing to switch it",
                 lambda: tile(page, BOTTOM_RIGHT) != before[BOTTOM_RIGHT], timeout=10)
    after = [tile(page, k) for k in range(3)]
    assert after == before[:3], f"the far tap switched a crossing: {before} then {after}"


def paused_shown(page):
    return page.js("return !document.getElementById('paused').hidden"
                   " && document.getElementById('pause').textContent == 'Resume'")


def check_pause_control(page):
    assert not frames_stop(page), "the game runs before the pause"
    page.tap_element("pause")
    web.wait_for("the pause control to stop the game", lambda: frames_stop(page), timeout=10)
    web.wait_for("the page to say the game is paused", lambda: paused_shown(page), timeout=5)
    assert "PAUSED" in page.js("return document.getElementById('paused').textContent")
    tap_game(page, 20, 200)
    web.wait_for("a tap on the picture to resume", lambda: not frames_stop(page), timeout=10)
    assert not paused_shown(page)


def window_state(page, state):
    window = page.driver.execute_cdp_cmd("Browser.getWindowForTarget", {})["windowId"]
    page.driver.execute_cdp_cmd("Browser.setWindowBounds",
                                {"windowId": window, "bounds": {"windowState": state}})


def check_hidden_page(page):
    window_state(page, "minimized")
    web.wait_for("the minimised page to be hidden", lambda: page.js("return document.hidden"),
                 timeout=10)
    web.wait_for("the hidden page's game to pause", lambda: paused_shown(page), timeout=20)
    window_state(page, "normal")
    web.wait_for("the page to show again", lambda: not page.js("return document.hidden"),
                 timeout=10)
    assert frames_stop(page) and paused_shown(page), "the game stays paused once shown again"
    tap_game(page, 300, 20)
    web.wait_for("a tap to resume after the hidden page", lambda: not frames_stop(page),
                 timeout=10)


def check_volume_controls(page):
    volume = web.wait_for("the music", lambda: music_volume(page))
    # The game's sound starts at its master volume, 64 of the mixer's 128.
    assert abs(volume - 64 / 128) < 1e-6, f"the music starts at {volume}, not at half volume"
    page.tap_element("volume-down")
    web.wait_for("Volume down to lower the music", lambda: music_volume(page) < volume,
                 timeout=5)
    lower = music_volume(page)
    page.tap_element("volume-up")
    web.wait_for("Volume up to raise it again", lambda: music_volume(page) > lower, timeout=5)


def check_end_control(page):
    page.tap_element("end")
    wait_shows(page, "menu", "the end control to bring the menu back", needed=0.8)
    web.wait_for("the controls to rest on the menu", lambda: page.js(
        "return document.getElementById('end').disabled"
        " && document.getElementById('pause').disabled"), timeout=5)


def main():
    with web.Page(sys.argv[1], phone=PORTRAIT) as page:
        check_start_by_tap(page)
        check_layout(page, "below")
        check_game_by_tap(page, TIMED_ROW)
        check_crossings_by_touch(page)
        check_pause_control(page)
        check_hidden_page(page)
        check_volume_controls(page)
        check_end_control(page)
        page.set_phone(*LANDSCAPE)
        check_layout(page, "beside")
        check_game_by_tap(page, LIVES_ROW)
        check_crossings_by_touch(page)
        check_pause_control(page)
        check_end_control(page)
    print("web_phone: all checks passed")


if __name__ == "__main__":
    main()
