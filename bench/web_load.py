"""The web page's first load on a mid-range phone as Chromium emulates one (a 4x slower
processor, 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips, 390x844 at 3 device pixels per
CSS pixel, touch), the browser's cache empty, served as ./scripts/web serves it: the bytes that
come before the player's first tap, the time from the navigation to the page asking for that
tap, and to the menu's first frame with the tap given the moment it asks (the splash lasts 2.1 s
of it), with when that tap reached the page (the harness takes a moment to see the question and
tap). Prints the figures as key=value words on standard error, one line a run.

Usage: web_load.py PAGE_DIR RUNS
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import page as web  # noqa: E402

PHONE = (390, 844)
CPU_SLOWDOWN = 4
NETWORK = {"offline": False, "latency": 150, "downloadThroughput": 1_600_000 / 8,
           "uploadThroughput": 750_000 / 8}
# Records, on the page's own clock, when it asks for the tap, when the tap comes and when the
# menu's first frame shows (a pixel of the menu's picture that neither the splash nor a black
# screen has).
WATCH = """
    window.loadTimes = {};
    document.addEventListener('touchend', function() {
      if (!loadTimes.tap) loadTimes.tap = performance.now();
    }, true);
    var pixel = %s, colour = %s;
    new MutationObserver(function() {
      var text = document.getElementById('start-text');
      if (text && text.textContent.indexOf('click') == 0 && !loadTimes.ready) {
        loadTimes.ready = performance.now();
        loadTimes.bytes = performance.getEntriesByType('navigation').concat(
            performance.getEntriesByType('resource')).reduce(function(sum, entry) {
              return sum + entry.transferSize; }, 0);
      }
    }).observe(document, {subtree: true, childList: true, characterData: true});
    var hook = setInterval(function() {
      if (!window.Module || Module.onFrame) return;
      clearInterval(hook);
      Module.onFrame = function() {
        var d = document.getElementById('canvas').getContext('2d')
            .getImageData(pixel[0], pixel[1], 1, 1).data;
        var off = Math.abs(d[0] - colour[0]) + Math.abs(d[1] - colour[1]) +
            Math.abs(d[2] - colour[2]);
        if (off < 24) {
          loadTimes.menu = performance.now();
          Module.onFrame = null;
        }
      };
    }, 50);"""


def menu_pixel():
    """A pixel of the menu picture far from both the splash's and black, and its colour."""
    splash, menu = web.PICTURES["quillworks"], web.PICTURES["menu"]
    best = None
    for y in range(0, web.HEIGHT, 2):
        for x in range(0, web.WIDTH, 2):
            m = menu.pixel(x, y)
            apart = min(sum(abs(a - b) for a, b in zip(m, splash.pixel(x, y))), sum(m))
            if best is None or apart > best[0]:
                best = (apart, [x, y], list(m))
    return best[1], best[2]


def one_run(folder, pixel, colour):
    with web.Page(folder, phone=PHONE) as page:
        cdp = page.driver.execute_cdp_cmd
        cdp("Network.enable", {})
        cdp("Network.setCacheDisabled", {"cacheDisabled": True})
        cdp("Network.clearBrowserCache", {})
        cdp("Network.emulateNetworkConditions", NETWORK)
        cdp("Emulation.setCPUThrottlingRate", {"rate": CPU_SLOWDOWN})
        cdp("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH % (pixel, colour)})
        page.driver.get(page.url + "?phone")
        web.wait_for("the page to ask for a tap", lambda: page.js(
            "return window.loadTimes && loadTimes.ready"), timeout=60)
        page.tap_element("start")
        web.wait_for("the menu's first frame", lambda: page.js("return loadTimes.menu"),
                     timeout=60)
        times = page.js("return loadTimes")
        cdp("Emulation.setCPUThrottlingRate", {"rate": 1})
    print(f"web_first_load_bytes={times['bytes']} web_phone_ready_s={times['ready'] / 1000:.3f} "
          f"web_phone_tap_s={times['tap'] / 1000:.3f} web_phone_menu_s={times['menu'] / 1000:.3f}",
          file=sys.stderr, flush=True)


def main():
    folder, runs = sys.argv[1], int(sys.argv[2])
    pixel, colour = menu_pixel()
    for _ in range(runs):
        one_run(folder, pixel, colour)


if __name__ == "__main__":
    main()
