"""The web page played in WebKitGTK (the engine of Safari), through Debian's WebKitWebDriver and
its MiniBrowser on a private Xvfb, with the page served from 127.0.0.1 on a free port: the start
by a click and the jingle after it, the splash and the menu, a timed game with keys and its
music, a crossing switched by its key, the pause of a hidden page (the window minimised) that
stays until Start, the controls' labels inside their buttons, and the page opening again and
playing with its server stopped. WebKitGTK's driver emulates no touch screen and keeps no
console log, so the touch checks stay with Chromium's; each check waits for what the page shows.

Usage: web_webkit.py PAGE_DIR
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page as web  # noqa: E402
from page import frames_stop, runs, tile, wait_shows  # noqa: E402
from web_phone import labels_outside  # noqa: E402
from harness import XServer  # noqa: E402

DRIVER = "/usr/bin/WebKitWebDriver"
BROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
TOP_LEFT = 0

try:
    from selenium.webdriver import WebKitGTK, WebKitGTKOptions
except ImportError:
    web.skip("this Selenium has no WebKitGTK driver")


class WebKitPage:
    """The page in MiniBrowser under WebKitWebDriver; the same helpers as the Chromium page
    where the driver allows them."""

    frame = web.Page.frame
    press = web.Page.press
    _server_answers = web.Page._server_answers
    stop_server = web.Page.stop_server
    quit_driver = web.Page.quit_driver

    def __init__(self, folder):
        for program in (DRIVER, BROWSER):
            if not os.access(program, os.X_OK):
                web.skip(program + " is not installed (webkit2gtk-driver)")
        if shutil.which("Xvfb") is None:
            web.skip("Xvfb is not installed")
        self.port = web.free_port()
        self.server = subprocess.Popen(
            [sys.executable, "-m", "http.server", "--bind", "127.0.0.1", str(self.port)],
            cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.x = None
        self.driver = None
        try:
            web.wait_for("the web server", self._server_answers)
            # A window manager that iconifies windows, for the hidden page.
            self.x = XServer(window_manager="openbox")
            os.environ["DISPLAY"] = self.x.display
            options = WebKitGTKOptions()
            options.binary_location = BROWSER
            options.add_argument("--automation")
            self.driver = WebKitGTK(executable_path=DRIVER, options=options)
            self.driver.set_script_timeout(30)
            self.url = "http://127.0.0.1:%d/index.html" % self.port
            self.driver.get(self.url)
        except BaseException:
            self.close()
            raise

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def start(self):
        web.wait_for("the start overlay's invitation", lambda: self.js(
            "return document.getElementById('start-text').textContent.indexOf('click') == 0"))
        self.driver.find_element("id", "start").click()

    def close(self):
        self.quit_driver()
        self.stop_server()
        if self.x is not None:
            self.x.stop()
            self.x = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def sound_plays(page, which):
    """Whether the jingle (which 'jingle') or the music ('music') plays on: its element
    unpaused and on its way."""
    return page.js("""
        var audios = arguments[0] == 'music' ? [SDL.music.audio] :
            SDL.channels.map(function(c) { return c.audio; });
        return audios.some(function(a) { return a && !a.paused && a.currentTime > 0; });""",
                   which)


def check_start(page):
    page.start()
    wait_shows(page, "quillworks", "the splash after a click on the overlay")
    web.wait_for("the jingle to play after the click", lambda: sound_plays(page, "jingle"))
    wait_shows(page, "menu", "the menu after the splash")
    outside = labels_outside(page)
    assert not outside, f"labels outside their buttons: {outside}"


def check_game_by_keys(page):
    page.press("b")
    wait_shows(page, "bg", "the playfield after B", needed=0.7)
    web.wait_for("the game's music", lambda: sound_plays(page, "music"))
    assert tile(page, TOP_LEFT) == "horizontal"
    page.press(web.Keys.UP)
    web.wait_for("Up to switch the top-left crossing",
                 lambda: tile(page, TOP_LEFT) == "vertical")


def browser_window(page):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "MiniBrowser"],
                           env=page.x.env(), capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def check_hidden_page(page):
    """The browser's window minimised hides the page: its game pauses, and stays paused when
    the window is back, until Start."""
    window = web.wait_for("the browser's window", lambda: browser_window(page))
    subprocess.run(["xdotool", "windowminimize", window], env=page.x.env(), check=True)
    web.wait_for("the hidden page", lambda: page.js("return document.hidden"))
    web.wait_for("the hidden page's game to pause", lambda: page.js(
        "return crossingsPage.state() == 'paused'"))
    subprocess.run(["xdotool", "windowactivate", window], env=page.x.env(), check=True)
    web.wait_for("the page to show again", lambda: not page.js("return document.hidden"))
    assert frames_stop(page), "the game stays paused once the page shows again"
    page.press(web.Keys.SPACE)
    assert runs(page), "Start resumes the game"


def check_offline(page):
    web.wait_for("the service worker to keep the page", lambda: page.js(
        "return !!navigator.serviceWorker && !!navigator.serviceWorker.controller"))
    page.stop_server()
    page.driver.get(page.url)
    page.start()
    wait_shows(page, "menu", "the menu of the page opened again with no server")
    page.press("y")
    wait_shows(page, "bg", "the offline page's game", needed=0.7)


def main():
    with WebKitPage(sys.argv[1]) as page:
        check_start(page)
        check_game_by_keys(page)
        check_hidden_page(page)
        check_offline(page)
    print("web_webkit: all checks passed")


if __name__ == "__main__":
    main()
