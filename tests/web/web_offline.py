"""The web page offline and when it cannot start, on a phone (touch only): once played, the page
opens again and plays with its server stopped; without index.data it says, within a few
seconds, that index.data did not load; opened from disk it says how to serve it.

Usage: web_offline.py PAGE_DIR
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page as web  # noqa: E402

PHONE = (844, 390)
# How long the page may take to say it cannot start; the files are local, so a missing one
# shows at once, and this leaves room for a busy machine.
FAIL_WITHIN = 10.0


def start_text(page):
    return page.js("return document.getElementById('start-text').textContent")


def invitation(page):
    return start_text(page) == "click, tap or press a key to play"


def check_offline(folder):
    with web.Page(folder, phone=PHONE) as page:
        web.wait_for("the start overlay", lambda: invitation(page), timeout=30)
        page.tap_element("start")
        # The page hands its files to the worker once the player starts; the worker takes
        # charge of the page once it has kept them.
        web.wait_for("the service worker to keep the page", lambda: page.js(
            "return !!navigator.serviceWorker.controller"), timeout=30)
        page.stop_server()
        page.driver.get(page.url)
        web.wait_for("the page to open again with no server", lambda: page.js(
            "return !!document.getElementById('start-text')") and invitation(page), timeout=30)
        page.tap_element("start")
        web.wait_for("the offline page's game to show its frames", lambda: page.js(
            "return (Module.framesShown || 0) >= 2"), timeout=30)
        left, top, width, height = page.box("canvas")
        page.tap(left + 160 * width / web.WIDTH, top + 194 * height / web.HEIGHT)
        page.wait_line("Starting game")
        web.wait_for("the offline game to run", lambda: page.js(
            "return document.getElementById('pause').disabled === false"))
        print("offline: the page opened again and played with its server stopped")


def check_missing_data(folder):
    copy = tempfile.mkdtemp(prefix="crossings-page-")
    try:
        for name in os.listdir(folder):
            if name != "index.data":
                shutil.copy(os.path.join(folder, name), copy)
        with web.Page(copy, phone=PHONE) as page:
            text = web.wait_for("the page to say that index.data did not load", lambda: (
                lambda t: "index.data" in t and t)(start_text(page)), timeout=FAIL_WITHIN)
            print("missing index.data:", text)
            assert not page.js("return document.getElementById('progress').hidden === false")
    finally:
        shutil.rmtree(copy, ignore_errors=True)


def check_from_disk(folder):
    with web.Page(folder, phone=PHONE) as page:
        page.driver.get("file://" + os.path.abspath(os.path.join(folder, "index.html")))
        text = web.wait_for("the page to say how to serve it", lambda: (
            lambda t: "./scripts/web" in t and t)(start_text(page)), timeout=FAIL_WITHIN)
        assert "web server" in text, text
        print("from disk:", text)


def main():
    folder = sys.argv[1]
    check_missing_data(folder)
    check_from_disk(folder)
    check_offline(folder)
    print("web_offline: all checks passed")


if __name__ == "__main__":
    main()
