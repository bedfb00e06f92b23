"""The page while its files come, on a phone (touch only), served by the page's own server with
a bad network's faults (fault_server.py): a tap while the game's data is held back starts the
game as soon as it comes, the bar counting every byte the build wrote in and the music not asked
for before the tap; the start screen never shifts; a stalled download says so and Retry fetches
it again; a cut or refused download names the file and what happened, and Reload helps once the
server is whole; a game started while the music is held back plays, and its music starts when
the music comes.

Usage: web_loading.py PAGE_DIR
"""
import json
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page as web  # noqa: E402

PHONE = (390, 844)
FAULT_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fault_server.py")
START_FILES = ("index.js", "index.wasm", "index.data")
# The page marks a download that brings nothing for 15 s as stalled; a busy machine's page says
# so later, within the minute any of the page's words get.
STALL_WITHIN = 15.0 + web.WAIT_S
# Everything from the page's start overlay, as the layout-shift entries report it.
SHIFTS = """
    window.shifts = [];
    new PerformanceObserver(function(list) {
      list.getEntries().forEach(function(entry) {
        shifts.push([entry.value, Math.round(entry.startTime)].concat(entry.sources.map(
            function(source) { return source.node ? source.node.id || source.node.nodeName : ''; })));
      });
    }).observe({type: 'layout-shift', buffered: true});"""
# When the start screen's last part (its buttons' row) was read, on the page's clock.
START_WHOLE = """
    window.startWhole = null;
    new MutationObserver(function(records, observer) {
      if (document.getElementById('start-actions')) {
        startWhole = performance.now();
        observer.disconnect();
      }
    }).observe(document, {childList: true, subtree: true});"""


class Rules:
    """The fault server's rules file."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="crossings-faults-")
        self.path = os.path.join(self.folder, "rules.json")
        self.set({})

    def set(self, rules):
        with open(self.path + ".new", "w", encoding="utf-8") as text:
            json.dump(rules, text)
        os.replace(self.path + ".new", self.path)

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def start_text(page):
    return page.js("return document.getElementById('start-text').textContent")


def shown(page, element_id):
    """Whether the element takes part in the page's picture (not hidden, visible)."""
    return page.js("var e = document.getElementById(arguments[0]);"
                   "return !e.hidden && getComputedStyle(e).visibility == 'visible' &&"
                   " e.getBoundingClientRect().width > 0", element_id)


def fetched(page):
    return page.js("return performance.getEntriesByType('resource').map(function(e) {"
                   " return e.name.split('/').pop(); })")


def faulty_page(folder, rules):
    """The page on the fault server, each load of it a first visit (nothing from the browser's
    cache)."""
    page = web.Page(folder, phone=PHONE, server=(FAULT_SERVER, rules.path))
    page.driver.execute_cdp_cmd("Network.enable", {})
    page.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    page.js(SHIFTS)
    return page


def check_tap_while_loading(folder, rules):
    """A tap while index.data is held back is kept: the game starts when it comes."""
    total = sum(os.path.getsize(os.path.join(folder, name)) for name in START_FILES)
    rules.set({"index.data": {"hold": True}})
    with faulty_page(folder, rules) as page:
        text = web.wait_for("the progress with index.js and index.wasm in", lambda: (
            lambda t: t.startswith("Loading") and page.js(
                "return document.getElementById('progress').value") >=
            sum(os.path.getsize(os.path.join(folder, n)) for n in START_FILES[:2]) and t)(
                start_text(page)))
        # The total is every byte of the three files, known before index.data has begun.
        assert page.js("return document.getElementById('progress').max") == total, \
            (page.js("return document.getElementById('progress').max"), total)
        percent = int(re.search(r"(\d+) %", text).group(1))
        assert percent < 100, text
        page.tap_element("start")
        text = web.wait_for("the page to say that the game starts when it is in", lambda: (
            lambda t: "starts when it is in" in t and t)(start_text(page)))
        print("tap while loading:", text)
        assert web.frames_shown(page) == 0
        assert "current.ogg" not in fetched(page), "the music was fetched before the start"
        rules.set({})
        web.wait_for("the game to start without another tap", lambda: page.js(
            "return (Module.framesShown || 0) >= 1"))
        assert page.js("return document.getElementById('start').hidden")
        shifts = page.js("return shifts")
        assert not shifts, f"the start screen shifted (amount, ms, elements): {shifts}"
        web.wait_for("the music to be fetched after the start",
                     lambda: "current.ogg" in fetched(page))
        print("tap while loading: the game started when index.data came; no layout shift")


def check_partial_start_screen(folder, rules):
    """A page whose document stops coming in the middle of the start screen draws nothing until
    the rest has come; then the start screen is drawn whole, and nothing on it moves."""
    with open(os.path.join(folder, "index.html"), "rb") as page_file:
        document = page_file.read()
    page = web.Page(folder, phone=PHONE, server=(FAULT_SERVER, rules.path), wait_load=False)
    with page:
        page.driver.execute_cdp_cmd("Network.enable", {})
        page.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": SHIFTS + START_WHOLE})
        rules.set({"index.html": {"stall_after": document.index(b'<div id="start-actions">')}})
        page.driver.get(page.url)
        # Held there, the page has read the start screen's first part and the browser has
        # fetched the game's files that the page's head asks for (a browser that draws the part
        # that has come draws it meanwhile).
        web.wait_for("the start screen's first part and the game's files", lambda: page.js(
            "return window.startWhole !== undefined && !!document.getElementById('start-text')"
            " && performance.getEntriesByType('resource').filter(function(e) {"
            "  return /index\\.(js|wasm|data)$/.test(e.name) && e.responseEnd > 0; }).length == 3"))
        rules.set({})
        web.wait_for("the page's first paint once the rest has come", lambda: page.js(
            "return performance.getEntriesByType('paint').length > 0 && "
            "document.readyState == 'complete'"))
        web.wait_for("the page to be ready", lambda: start_text(page) ==
                     "click, tap or press a key to play")
        early = page.js("return performance.getEntriesByType('paint').filter(function(e) {"
                        " return e.startTime < startWhole; }).map(function(e) { return e.name; })")
        assert not early, f"the browser drew the start screen before it was read whole: {early}"
        shifts = page.js("return shifts")
        assert not shifts, f"the start screen shifted (amount, ms, elements): {shifts}"
        print("partial start screen: nothing drawn until it was whole; no layout shift")


def check_stall(page, folder, rules):
    """A download that stalls says so after 15 s with Retry, which fetches it again."""
    rules.set({"index.data": {"stall_first": 50000}})
    page.driver.get(page.url)
    text = web.wait_for("the page to say that index.data has stalled", lambda: (
        lambda t: "index.data has stalled" in t and t)(start_text(page)),
        timeout=STALL_WITHIN)
    print("stalled:", text)
    size = round(os.path.getsize(os.path.join(folder, "index.data")) / 1000)
    assert f"after 50 KB of {size} KB" in text, text
    assert shown(page, "retry") and not shown(page, "reload")
    page.tap_element("retry")
    web.wait_for("the invitation after Retry", lambda: start_text(page) ==
                 "click, tap or press a key to play")
    rules.set({})
    assert not shown(page, "retry")
    page.tap_element("start")
    web.wait_for("the game to start after Retry", lambda: page.js(
        "return (Module.framesShown || 0) >= 1"))
    print("stalled: Retry fetched index.data again and the game started")


# Downloads that fail: the file, how many of its bytes come before the connection drops (None:
# the server refuses it with a status), and the words the page must say.
FAILURES = [
    ("index.data", 50000,
     r"index\.data did not load: the connection dropped after 50 KB of {size} KB"),
    ("index.wasm", None, r"index\.wasm did not load: the server answered 500"),
    ("index.js", 20000, r"index\.js did not load: the connection dropped after 20 KB of {size} KB"),
]


def check_failures(page, folder, rules):
    total = sum(os.path.getsize(os.path.join(folder, name)) for name in START_FILES)
    for name, sent, words in FAILURES:
        rules.set({name: {"status": 500} if sent is None else {"stall_after": sent}})
        page.driver.get(page.url)
        if sent is not None:
            # The connection drops once the page has shown the bytes that came.
            whole = total - os.path.getsize(os.path.join(folder, name)) + sent
            web.wait_for(f"the page to show {sent} bytes of {name}", lambda: page.js(
                "return document.getElementById('progress').value") >= whole)
            rules.set({name: {"stall_after": sent, "drop": True}})
        size = round(os.path.getsize(os.path.join(folder, name)) / 1000)
        pattern = re.compile(words.format(size=size))
        text = web.wait_for(f"the page to say why {name} did not load", lambda: (
            lambda t: pattern.search(t) and t)(start_text(page)))
        print("failed:", text)
        assert shown(page, "reload") and not shown(page, "retry")
        assert not shown(page, "progress")
        rules.set({})
        page.tap_element("reload")
        web.wait_for("the invitation after Reload", lambda: start_text(page) ==
                     "click, tap or press a key to play")


def check_late_music(folder, rules):
    """A game started while the music is held back plays; its music starts when it comes."""
    rules.set({"current.ogg": {"hold": True}})
    with faulty_page(folder, rules) as page:
        web.wait_for("the invitation", lambda: start_text(page) ==
                     "click, tap or press a key to play")
        page.tap_element("start")
        web.wait_shows(page, "menu", "the menu", needed=0.8)
        web.tap_game(page, 160, 194)
        page.wait_line("Starting game")
        web.wait_for("the game to run without its music", lambda: page.js(
            "return document.getElementById('pause').disabled === false"))
        before = web.frames_shown(page)
        web.wait_for("the game's frames to go on", lambda: web.frames_shown(page) > before + 20)
        assert page.js("var a = SDL.music.audio;"
                       "return !!a && !a.paused && !a.currentSrc && a.currentTime == 0"), \
            "the game waits for its music, playing"
        assert not any("cannot load" in line for line in page.lines())
        rules.set({})
        web.wait_for("the music to start when it comes", lambda: page.js(
            "var a = SDL.music.audio; return !!a && !a.paused && a.currentTime > 0.2"))
        print("late music: the game played at once and its music started when it came")


def main():
    folder = sys.argv[1]
    rules = Rules()
    try:
        check_tap_while_loading(folder, rules)
        check_partial_start_screen(folder, rules)
        check_late_music(folder, rules)
        # The page in one browser, which no game leaves with a service worker.
        with faulty_page(folder, rules) as page:
            check_failures(page, folder, rules)
            check_stall(page, folder, rules)
    finally:
        rules.remove()
    print("web_loading: all checks passed")


if __name__ == "__main__":
    main()
