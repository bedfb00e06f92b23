"""The web page played in headless Chromium, as a player meets it: the start overlay, the splash
and the menu, a timed game with keys, a click and a tap, the pause, fullscreen and the hidden
page, the sound and the font, the frame rate, the score on the menu, a lives game, a gamepad, the page's scale and the
closing state with its way to play again. One browser runs the checks in turn; each waits for
what the page shows or says.

Usage: web_play.py PAGE_DIR
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page as web  # noqa: E402
from page import count_lines, frames_shown, frames_stop, runs, tile, wait_shows  # noqa: E402
from harness import TILES, TILE_W, TILE_H, is_yellow  # noqa: E402
TOP_LEFT, BOTTOM_RIGHT = 0, 3
# The frame rate the game keeps is 40. Paced as it is, it cannot run faster; a pacing fault that
# halves it falls far below the lower bound. A busy machine makes it slower for a while (30 frames
# a second seen with both cores loaded several times over), so a rate below the bound is measured
# again, RATE_TRIES times in all, before it fails; the exact figure is the benchmark's.
MIN_FPS, MAX_FPS = 34.0, 44.0
RATE_SECONDS = 10.0
RATE_TRIES = 3
# Where the menu draws the last score, and the first word after the score on the status line
# ("Time" or "Lives", left of the roads where cars come in).
SCORE_AREA = (100, 30, 220, 48)
STATUS_WORDS = (58, 0, 105, 14)


def music(page):
    """The audio context's state, and the music's place, volume and pause."""
    return page.js("""
        var a = SDL.music.audio;
        return {context: SDL.audioContext ? SDL.audioContext.state : null,
                time: a ? a.currentTime : null, volume: a ? a.volume : null,
                paused: a ? a.paused : null};""")


def status_words(page):
    x0, y0, x1, y1 = STATUS_WORDS
    return page.frame().crop(x0, y0, x1 - x0, y1 - y0).data


def check_start_and_menu(page):
    text = page.js("return document.getElementById('start-text').textContent")
    web.wait_for("the start overlay's invitation", lambda: page.js(
        "return document.getElementById('start-text').textContent") ==
        "click, tap or press a key to play")
    assert frames_shown(page) == 0 and page.frame() is not None, text
    # The tab's icon and the manifest come once the game runs, not while the page loads.
    assert page.js("return [document.querySelectorAll('link[rel=manifest]').length,"
                   " document.querySelector('link[rel=icon]').getAttribute('href')]") == \
        [0, "data:,"], "the page asks for its icon or manifest before the start"
    page.start()
    wait_shows(page, "quillworks", "the splash after the overlay")
    web.wait_for("the tab's icon once the game runs", lambda: page.js(
        "return document.querySelector('link[rel=icon]').getAttribute('href')") ==
        "icon-192.png")
    manifest = page.driver.execute_cdp_cmd("Page.getAppManifest", {})
    assert manifest["url"].endswith("/manifest.json") and not manifest["errors"] and \
        '"crossings"' in manifest["data"], f"the manifest once the game runs: {manifest}"
    web.wait_for("the jingle to play", lambda: page.js(
        "return SDL.channels.some(function(c) {"
        " return c.audio && !c.audio.paused &&"
        "  (c.audio.currentTime > 0 || !!c.audio.webAudioNode); })"))
    assert page.js("return document.fonts.check('12px \"data/font/font.ttf\"')"), \
        "the game's font is on the page before the game draws text"
    wait_shows(page, "menu", "the menu after the splash")
    assert page.js("return document.getElementById('start').hidden") is True
    # The game draws on a desynchronized canvas, whose frames reach the compositor without a
    # commit of the whole page: the context must be made so before the browser's SDL asks for it.
    assert page.js("return Module.canvas.getContext('2d').getContextAttributes()"
                   ".desynchronized") is True, "the screen's canvas is not desynchronized"


def check_timed_game_with_keys(page):
    page.press("b")
    page.wait_line("Starting game")
    wait_shows(page, "bg", "the playfield of a timed game", needed=0.7)
    assert tile(page, TOP_LEFT) == "horizontal", "a game starts with the horizontal roads open"


def check_sound(page):
    first = web.wait_for("the music to play", lambda: (lambda m: m["time"] and m)(music(page)))
    assert first["context"] == "running", first
    web.wait_for("the music's time to advance",
                 lambda: music(page)["time"] > first["time"] + 0.5)
    assert not music(page)["paused"]
    # Volume down and up: the main keyboard's - and =.
    volume = music(page)["volume"]
    page.press("-")
    web.wait_for("the volume to fall", lambda: music(page)["volume"] < volume)
    lower = music(page)["volume"]
    page.press("=")
    web.wait_for("the volume to rise again", lambda: music(page)["volume"] > lower)


def check_frame_rate(page):
    for _ in range(RATE_TRIES):
        before, start = frames_shown(page), time.monotonic()
        time.sleep(RATE_SECONDS)
        after, end = frames_shown(page), time.monotonic()
        rate = (after - before) / (end - start)
        print(f"frame rate over {end - start:.1f} s: {rate:.2f} frames a second "
              f"(load average {os.getloadavg()[0]:.1f})")
        assert rate <= MAX_FPS, rate
        if rate >= MIN_FPS:
            return
    raise AssertionError(f"{rate:.2f} frames a second in the last of {RATE_TRIES} tries, "
                         f"under {MIN_FPS}")


def check_switching(page):
    page.press(web.Keys.UP)
    web.wait_for("Up to switch the top-left crossing",
                 lambda: tile(page, TOP_LEFT) == "vertical")
    x, y = TILES[BOTTOM_RIGHT]
    page.click_canvas(x + TILE_W // 2, y + TILE_H // 2)
    web.wait_for("a click to switch the bottom-right crossing",
                 lambda: tile(page, BOTTOM_RIGHT) == "vertical")


def check_pause(page):
    assert runs(page), "the game runs before the pause"
    page.press(web.Keys.SPACE)
    web.wait_for("the pause to stop the frames", lambda: frames_stop(page))
    shot = page.frame().data
    web.wait_for("the music to stop", lambda: music(page)["paused"])
    page.press("b")
    page.press(web.Keys.ESCAPE)
    assert frames_stop(page) and page.frame().data == shot, "only Start ends the pause"
    page.press(web.Keys.SPACE)
    assert runs(page), "Start resumes the game"
    assert not music(page)["paused"]


def fullscreen(page):
    return page.js("return document.fullscreenElement && document.fullscreenElement.id")


def check_fullscreen(page):
    """The page's button and F11 turn fullscreen on and off; neither pauses the game."""
    page.driver.find_element("id", "fullscreen").click()
    web.wait_for("the button to make the page fullscreen",
                 lambda: fullscreen(page) == "stage")
    page.press(web.Keys.F11)
    web.wait_for("F11 to leave fullscreen", lambda: fullscreen(page) is None)
    page.press(web.Keys.F11)
    web.wait_for("F11 to make the page fullscreen", lambda: fullscreen(page) == "stage")
    page.driver.find_element("id", "fullscreen").click()
    web.wait_for("the button to leave fullscreen", lambda: fullscreen(page) is None)
    assert runs(page), "fullscreen does not pause the game"


def check_hidden_page(page):
    """Another tab in front hides the game's page: the game pauses as Start does, and the music
    stops. The game's tab tells the other, through the origin's storage, when its music stops."""
    page.js("localStorage.removeItem('music-stopped');"
            "SDL.music.audio.addEventListener('pause', function() {"
            " localStorage.setItem('music-stopped', String(document.hidden)); });")
    game_tab = page.driver.current_window_handle
    page.driver.switch_to.new_window("tab")
    page.driver.get(page.url + "?other-tab")
    stopped = web.wait_for("the hidden game's music to stop", lambda: page.js(
        "return localStorage.getItem('music-stopped')"))
    assert stopped == "true", "the music stopped while the game's page was hidden"
    page.driver.close()
    page.driver.switch_to.window(game_tab)
    web.wait_for("the game's tab to show again", lambda: not page.js("return document.hidden"))
    assert frames_stop(page), "the game stays paused when its page shows again"
    assert music(page)["paused"]
    page.press(web.Keys.SPACE)
    assert runs(page), "Start resumes after the hidden page"


# Whether the status line last drawn shows a score above 0: the browser's SDL_ttf draws each line
# with fillText, which this watches once installed (the line is drawn anew each second).
SCORED = """
if (!window.statusDrawn) {
  window.statusDrawn = '';
  var fill = CanvasRenderingContext2D.prototype.fillText;
  CanvasRenderingContext2D.prototype.fillText = function(text) {
    if (String(text).indexOf('Score: ') == 0) statusDrawn = String(text);
    return fill.apply(this, arguments);
  };
}
return /^Score: [1-9]/.test(statusDrawn);"""


def check_score_on_menu(page):
    # A game that ends before any car has left the screen shows no score on the menu.
    web.wait_for("a car to score", lambda: page.js(SCORED))
    page.press(web.Keys.ESCAPE)
    wait_shows(page, "menu", "the menu after Escape", needed=0.8)
    x0, y0, x1, y1 = SCORE_AREA
    frame = page.frame()
    yellow = sum(1 for y in range(y0, y1) for x in range(x0, x1) if is_yellow(frame.pixel(x, y)))
    assert yellow >= 20, f"the score shows in yellow on the menu ({yellow} yellow pixels)"


def check_lives_game_by_tap(page):
    """A tap on the LIVES GAME row (a touch, not a mouse) starts a lives game."""
    timed_words = page.timed_status
    games = count_lines(page, "Starting game")
    page.tap_canvas(160, 211)
    web.wait_for("a tap to start a game",
                 lambda: count_lines(page, "Starting game") > games)
    wait_shows(page, "bg", "the playfield of a lives game", needed=0.7)
    page.lives_status = web.wait_for(
        "the lives game's status line",
        lambda: (lambda words: words != timed_words and words)(status_words(page)))
    page.press(web.Keys.ESCAPE)
    wait_shows(page, "menu", "the menu after the lives game", needed=0.8)


def check_y_and_gamepad(page):
    games = count_lines(page, "Starting game")
    page.press("y")
    web.wait_for("Y to start a game", lambda: count_lines(page, "Starting game") > games)
    wait_shows(page, "bg", "the playfield after Y", needed=0.7)
    web.wait_for("Y's game to count lives", lambda: status_words(page) == page.lives_status)
    page.set_pad([])
    page.set_pad([8])  # Back ends the game, as Select does
    wait_shows(page, "menu", "the menu after the pad's Back", needed=0.8)
    page.set_pad([])
    games = count_lines(page, "Starting game")
    page.set_pad([1])  # B starts a timed game
    web.wait_for("the pad's B to start a game",
                 lambda: count_lines(page, "Starting game") > games)
    page.set_pad([])
    page.set_pad([12, 15])  # the d-pad's up-right switches the top-left crossing
    web.wait_for("the d-pad to switch the top-left crossing",
                 lambda: tile(page, TOP_LEFT) == "vertical")
    page.set_pad([])
    page.press(web.Keys.ESCAPE)
    wait_shows(page, "menu", "the menu after the pad's game", needed=0.8)


def check_scale(page):
    for width, height in ((700, 600), (1400, 1100), (500, 420)):
        page.driver.set_window_size(width, height)
        web.wait_for(f"the canvas to fit a {width}x{height} window", lambda: page.js("""
            var r = document.getElementById('canvas').getBoundingClientRect();
            var s = crossingsPage.scale, d = window.devicePixelRatio || 1;
            return Math.abs(r.width * d - 320 * s) < 0.5 && Math.abs(r.height * d - 240 * s) < 0.5
                && r.width <= window.innerWidth && r.height <= window.innerHeight
                && (Math.floor(window.innerWidth * d / 320) == s
                    || Math.floor(window.innerHeight * d / 240) == s || s == 1);"""))
    assert page.js("return getComputedStyle(document.getElementById('canvas'))"
                   ".imageRendering") == "pixelated"


def check_nothing_from_elsewhere(page):
    origin = page.js("return location.origin")
    foreign = page.js("return performance.getEntriesByType('resource').map(function(e) {"
                      " return e.name; })")
    foreign = [url for url in foreign if not url.startswith(origin)]
    assert not foreign, f"the page loaded {foreign}"


def check_quit_and_again(page):
    page.press(web.Keys.ESCAPE)
    web.wait_for("the closing state", lambda: page.js(
        "return !document.getElementById('goodbye').hidden"))
    assert "Thanks for playing" in page.js(
        "return document.getElementById('goodbye').textContent")
    page.driver.find_element("id", "again").click()
    web.wait_for("the start overlay again", lambda: page.js(
        "return document.getElementById('start') && !document.getElementById('start').hidden"
        " && document.getElementById('goodbye').hidden"))


def main():
    with web.Page(sys.argv[1]) as page:
        check_start_and_menu(page)
        check_timed_game_with_keys(page)
        page.timed_status = status_words(page)
        check_sound(page)
        check_frame_rate(page)
        check_switching(page)
        check_pause(page)
        check_fullscreen(page)
        check_hidden_page(page)
        check_score_on_menu(page)
        check_lives_game_by_tap(page)
        check_y_and_gamepad(page)
        check_nothing_from_elsewhere(page)
        check_scale(page)
        check_quit_and_again(page)
        lines = page.lines()
        assert any("Set up roads" in line for line in lines), "progress lines reach the console"
    print("web_play: all checks passed")


if __name__ == "__main__":
    main()
