"""The web page in headless Chromium through Selenium, served from 127.0.0.1 on a free port.

Page(folder) serves the folder as ./scripts/web does (tools/serve_page.py, a child process this
harness starts and ends by its PID; server= names another such server script with its
arguments) and opens it in Debian's Chromium; Page(folder, phone=(width,
height)) opens it as a phone shows it, at 3 device pixels per CSS pixel, with touch events. The
game's pixels are read from the canvas at 1x, exactly as the game drew them.
"""
import base64
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import (WAIT_S, Image, load_picture, match_fraction, parse_ppm,  # noqa: E402
                     tile_shows, wait_until)

SKIP = 77
# A paused game shows no frame for this long (ten frames' time).
QUIET_S = 0.25
MISSING = "install scripts/packages.sh's WEB_PACKAGES"
WIDTH = 320
HEIGHT = 240
PHONE_RATIO = 3


def skip(reason):
    print("SKIP:", reason)
    sys.exit(SKIP)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys  # noqa: F401  (for the tests' keys)
except ImportError:
    skip("python3-selenium is not installed; " + MISSING)

# The game's own pictures, as the checks compare the canvas with them.
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "images")
PICTURES = {name: load_picture(os.path.join(DATA, name + ".png"))
            for name in ("quillworks", "menu", "bg", "roadvert", "roadhorz")}

SERVE_PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                          "serve_page.py")
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for(what, check, timeout=WAIT_S):
    """Polls check() until it returns something true, and returns that; fails after timeout."""
    value = wait_until(check, timeout)
    if not value:
        raise AssertionError("timed out waiting for " + what)
    return value


def shows(page, name, needed=0.9, step=4):
    """Whether the canvas shows the game's picture name (at least the fraction needed)."""
    frame = page.frame()
    return frame is not None and match_fraction(frame, PICTURES[name], step=step) >= needed


def wait_shows(page, name, what, needed=0.9, timeout=WAIT_S):
    wait_for(what, lambda: shows(page, name, needed), timeout)


def tile(page, k):
    """Which road crossing k's tile shows open: 'vertical', 'horizontal' or None."""
    frame = page.frame()
    for setting, picture in (("vertical", "roadvert"), ("horizontal", "roadhorz")):
        if tile_shows(frame, k, PICTURES[picture]):
            return setting
    return None


# Reads the game canvas's pixels through a canvas of the harness's own: asking the game's canvas
# for a context would make it before the game does, with none of the settings the game gives it.
READ_CANVAS = """
function readCanvas(x, y, w, h) {
  var game = document.getElementById('canvas');
  var copy = window.harnessCanvas || (window.harnessCanvas = document.createElement('canvas'));
  copy.width = game.width;
  copy.height = game.height;
  var context = copy.getContext('2d', {willReadFrequently: true});
  context.drawImage(game, 0, 0);
  return context.getImageData(x, y, w, h).data;
}
"""


def frames_shown(page):
    return page.js("return Module.framesShown || 0")


def runs(page, within=WAIT_S):
    """Whether the game shows a new frame within the given seconds; true as soon as one shows."""
    before = frames_shown(page)
    return bool(wait_until(lambda: frames_shown(page) > before, within))


def frames_stop(page):
    """Whether the game has stopped: the page says the game is paused, and no new frame comes for
    QUIET_S (a frame comes every 25 ms; the look ends false as soon as one shows)."""
    return page.js("return crossingsPage.state()") == "paused" and not runs(page, QUIET_S)


def count_lines(page, text):
    return sum(1 for line in page.lines() if text in line)


# Counts the finger presses on the picture that the game's driver takes from the page's queue,
# whichever array the queue is (the driver replaces it when it forgets presses): installed once,
# it only watches.
WATCH_TAPS = """
if (!window.tapsTaken) {
  window.tapsTaken = 0;
  var watch = function(queue) {
    if (!queue.watched) {
      var shift = queue.shift;
      queue.shift = function() {
        var press = shift.call(this);
        if (press && press.kind == 2) window.tapsTaken++;
        return press;
      };
      queue.watched = true;
    }
    return queue;
  };
  var queue = watch(Module.pagePresses);
  Object.defineProperty(Module, 'pagePresses', {
    configurable: true,
    get: function() { return queue; },
    set: function(value) { queue = watch(value); }
  });
}
return window.tapsTaken;"""
# The finger's press is still waiting in the page's queue.
TAP_WAITS = "return Module.pagePresses.some(function(press) { return press.kind == 2; })"


def tap_game(page, x, y, timeout=WAIT_S):
    """A finger's tap on the game's pixel (x, y), wherever the page shows the picture. It counts
    once the game's driver has taken it from the page; a tap that the page never queued, or that
    left the queue without the driver taking it (dropped as a screen changed), is sent again."""
    deadline = time.monotonic() + timeout
    while True:
        taken = page.js(WATCH_TAPS)
        page.tap(*page.canvas_point(x, y))
        if wait_until(lambda: page.js(WATCH_TAPS) > taken or not page.js(TAP_WAITS),
                      max(deadline - time.monotonic(), 0)) and page.js(WATCH_TAPS) > taken:
            return
        if time.monotonic() > deadline:
            raise AssertionError(f"the game never took a tap on ({x}, {y})")


class Page:
    def __init__(self, folder, phone=None, server=(SERVE_PAGE,), wait_load=True):
        for program in (CHROMIUM, CHROMEDRIVER):
            if not os.access(program, os.X_OK):
                skip(program + " is not installed; " + MISSING)
        if not os.path.isfile(os.path.join(folder, "index.html")):
            raise AssertionError("no page in " + folder)
        self.port = free_port()
        self.folder = folder
        self.server_command = server
        self.server = None
        self.profile = tempfile.mkdtemp(prefix="crossings-chromium-")
        self.driver = None
        try:
            self.start_server()
            options = webdriver.ChromeOptions()
            options.binary_location = CHROMIUM
            for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                         "--no-first-run", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync",
                         "--disable-dev-shm-usage", "--window-size=1000,800",
                         "--autoplay-policy=no-user-gesture-required",
                         "--user-data-dir=" + self.profile):
                options.add_argument(flag)
            options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
            # Without wait_load, opening the page returns at once, so that a test can look at a
            # page whose document is still coming.
            if not wait_load:
                options.page_load_strategy = "none"
            self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
            self.driver.set_script_timeout(30)
            self.url = "http://127.0.0.1:%d/index.html" % self.port
            if phone is not None:
                self.set_phone(*phone)
            self.driver.get(self.url)
            self.console = []
        except BaseException:
            self.close()
            raise

    def start_server(self):
        """Starts the web server on the page's port (again, after stop_server)."""
        self.server = subprocess.Popen(
            [sys.executable, self.server_command[0], self.folder, "127.0.0.1", str(self.port),
             *self.server_command[1:]], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the web server", self._server_answers, timeout=20)

    def stop_server(self):
        """Ends the web server, as a network gone away would."""
        if self.server is not None:
            self.server.send_signal(signal.SIGTERM)
            try:
                self.server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()
            self.server = None

    def set_phone(self, width, height):
        """A phone's screen of width x height CSS pixels at 3 device pixels each, touch only."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": PHONE_RATIO, "mobile": True})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                    {"enabled": True, "maxTouchPoints": 5})

    def tap(self, x, y):
        """A finger's tap at the page's point (x, y) in CSS pixels: touch events, no mouse."""
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": "touchEnd", "touchPoints": []})

    def box(self, element_id):
        """The element's box on the page: left, top, width and height in CSS pixels."""
        return self.js("var r = document.getElementById(arguments[0]).getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];", element_id)

    def tap_element(self, element_id):
        left, top, width, height = self.box(element_id)
        self.tap(left + width / 2, top + height / 2)

    def screenshot(self):
        """The page as the screen shows it, in device pixels, as an Image."""
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
        out = subprocess.run(["convert", "png:-", "-alpha", "off", "-depth", "8", "ppm:-"],
                             input=base64.b64decode(shot["data"]), check=True,
                             capture_output=True).stdout
        return parse_ppm(out)

    def _server_answers(self):
        try:
            with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                return True
        except OSError:
            return False

    def quit_driver(self):
        """Ends the browser and its driver, if they are still there."""
        if self.driver is not None:
            try:
                self.driver.quit()
            except Exception:
                pass
            self.driver = None

    def close(self):
        self.quit_driver()
        self.stop_server()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def lines(self):
        """The browser console's messages so far, kept across calls."""
        for entry in self.driver.get_log("browser"):
            self.console.append(entry["message"])
        return self.console

    def wait_line(self, text, timeout=WAIT_S):
        return wait_for("console line " + repr(text),
                        lambda: any(text in line for line in self.lines()), timeout)

    def start(self):
        """Waits for the start overlay to ask for a gesture, then clicks it."""
        wait_for("the start overlay", lambda: self.js(
            "return document.getElementById('start-text').textContent.indexOf('click') == 0"))
        self.driver.find_element("id", "start").click()

    def frame(self):
        """The canvas's 320x240 pixels as an Image, as the game drew them; None before the game
        set its screen up."""
        data = self.js(READ_CANVAS + """
            var c = document.getElementById('canvas');
            if (c.width != 320 || c.height != 240) return null;
            var d = readCanvas(0, 0, 320, 240);
            var s = '';
            for (var i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i+1], d[i+2]);
            return btoa(s);""")
        if data is None:
            return None
        return Image(WIDTH, HEIGHT, base64.b64decode(data))

    def pixel(self, x, y):
        return tuple(self.js(READ_CANVAS + """
            var d = readCanvas(arguments[0], arguments[1], 1, 1);
            return [d[0], d[1], d[2]];""", x, y))

    def press(self, key):
        """Presses and lets go of a key, sent to the page as the player's keyboard does."""
        ActionChains(self.driver).key_down(key).pause(0.08).key_up(key).perform()

    def click_canvas(self, x, y):
        """A left click of the mouse at the game's pixel (x, y), wherever the page shows it."""
        px, py = self.canvas_point(x, y)
        for kind in ("mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": px, "y": py, "button": "left", "clickCount": 1})

    def canvas_point(self, x, y):
        """The page's coordinates (CSS pixels) of the middle of the game's pixel (x, y)."""
        left, top, width, height = self.box("canvas")
        return left + (x + 0.5) * width / WIDTH, top + (y + 0.5) * height / HEIGHT

    def tap_canvas(self, x, y):
        """A finger's tap at the game's pixel (x, y) on a desktop page: touch events, no mouse;
        it counts once the game takes it (tap_game)."""
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True})
        tap_game(self, x, y)

    def set_pad(self, pressed):
        """Puts a gamepad in the browser's standard layout on the page, holding the buttons whose
        indices are given (none: all let go)."""
        self.js("""
            var pressed = arguments[0], buttons = [];
            for (var i = 0; i < 17; i++) {
                var down = pressed.indexOf(i) >= 0;
                buttons.push({pressed: down, touched: down, value: down ? 1 : 0});
            }
            var pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard',
                       axes: [0, 0, 0, 0], buttons: buttons, timestamp: performance.now()};
            navigator.getGamepads = function() { return [pad]; };""", list(pressed))
