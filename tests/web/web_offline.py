"""The web page offline and when it cannot start, on a phone (touch only): once played, the page
opens again and plays with its server stopped; without index.data it says that index.data did
not load; opened from disk it says how to serve it. Each of its files damaged in the offline
copy, with no network, is named, and one reload once the server is back plays again; so does a
page whose index.js the server has cut short.

Usage: web_offline.py PAGE_DIR
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page as web  # noqa: E402

PHONE = (844, 390)


def start_text(page):
    return page.js("return document.getElementById('start-text').textContent")


def invitation(page):
    return start_text(page) == "click, tap or press a key to play"


def played(page, what):
    """Taps the invitation and waits for the menu's frames."""
    web.wait_for("the invitation " + what, lambda: invitation(page))
    page.tap_element("start")
    web.wait_for("the game's frames " + what, lambda: page.js(
        "return (Module.framesShown || 0) >= 2"))


def damage_kept(page, name):
    """Cuts the offline copy of the page's file name to its first half, as a failing disk would."""
    page.driver.execute_async_script("""
        var name = arguments[0], done = arguments[arguments.length - 1];
        caches.keys().then(function(keys) {
          return caches.open(keys.filter(function(k) { return k.indexOf('crossings-') == 0; })[0]);
        }).then(function(cache) {
          return cache.match(name).then(function(kept) {
            return kept.arrayBuffer().then(function(bytes) {
              var cut = new Response(bytes.slice(0, bytes.byteLength >> 1), {headers: kept.headers});
              return Promise.all([cache.put(name, cut.clone()),
                                  name == 'index.html' ? cache.put('./', cut) : null]);
            });
          });
        }).then(function() { done(); });""", name)


def shows_damage(page, name):
    """The page's words naming name once it is damaged, or None."""
    if name == "index.html":
        words = page.js("return document.body ? document.body.innerText : ''")
        return words if name in words and page.js(
            "return !!document.getElementById('reload')") else None
    if name == "current.ogg":
        if invitation(page):
            page.tap_element("start")
        return next((line for line in page.lines() if "current.ogg did not load" in line), None)
    text = start_text(page)
    return text if name in text and page.js(
        "return !document.getElementById('reload').hidden") else None


def check_damaged_copies(page):
    """Each file damaged in the offline copy with the server stopped: the page names it; with
    the server back, one reload plays again."""
    for name in ("index.html", "index.js", "index.wasm", "index.data", "current.ogg"):
        damage_kept(page, name)
        page.stop_server()
        page.driver.get(page.url)
        words = web.wait_for(f"the page to name the damaged {name}",
                             lambda: shows_damage(page, name))
        print(f"damaged {name}:", words)
        page.start_server()
        if name == "current.ogg":
            page.driver.get(page.url)
        else:
            page.driver.find_element("id", "reload").click()
        played(page, f"after {name} was damaged")
        if name == "current.ogg":
            web.wait_for("the music again", lambda: page.js(
                "return FS.analyzePath('/data/music/current.ogg').exists"))


def check_cut_script(folder):
    """index.js cut short on the server: the page names it; whole again, Reload plays."""
    copy = tempfile.mkdtemp(prefix="crossings-page-")
    try:
        for name in os.listdir(folder):
            if not name.startswith("index.js."):
                shutil.copy(os.path.join(folder, name), copy)
        script = os.path.join(copy, "index.js")
        whole = open(script, "rb").read()
        with open(script, "wb") as cut:
            cut.write(whole[:len(whole) // 2])
        with web.Page(copy, phone=PHONE) as page:
            text = web.wait_for("the page to say that index.js is cut short", lambda: (
                lambda t: "index.js" in t and t)(start_text(page)))
            print("index.js cut short:", text)
            with open(script, "wb") as fixed:
                fixed.write(whole)
            page.tap_element("reload")
            played(page, "after index.js was whole again")
    finally:
        shutil.rmtree(copy, ignore_errors=True)


def check_offline(folder):
    with web.Page(folder, phone=PHONE) as page:
        web.wait_for("the start overlay", lambda: invitation(page))
        page.tap_element("start")
        # The page hands its files to the worker once the player starts; the worker takes
        # charge of the page once it has kept them.
        web.wait_for("the service worker to keep the page", lambda: page.js(
            "return !!navigator.serviceWorker.controller"))
        page.stop_server()
        page.driver.get(page.url)
        web.wait_for("the page to open again with no server", lambda: page.js(
            "return !!document.getElementById('start-text')") and invitation(page))
        page.tap_element("start")
        web.wait_for("the offline page's game to show its frames", lambda: page.js(
            "return (Module.framesShown || 0) >= 2"))
        left, top, width, height = page.box("canvas")
        page.tap(left + 160 * width / web.WIDTH, top + 194 * height / web.HEIGHT)
        page.wait_line("Starting game")
        web.wait_for("the offline game to run", lambda: page.js(
            "return document.getElementById('pause').disabled === false"))
        print("offline: the page opened again and played with its server stopped")
        page.start_server()
        check_damaged_copies(page)


def check_missing_data(folder):
    copy = tempfile.mkdtemp(prefix="crossings-page-")
    try:
        for name in os.listdir(folder):
            if name != "index.data":
                shutil.copy(os.path.join(folder, name), copy)
        with web.Page(copy, phone=PHONE) as page:
            text = web.wait_for("the page to say that index.data did not load", lambda: (
                lambda t: "index.data" in t and t)(start_text(page)))
            print("missing index.data:", text)
            assert not page.js("return document.getElementById('progress').hidden === false")
    finally:
        shutil.rmtree(copy, ignore_errors=True)


def check_from_disk(folder):
    with web.Page(folder, phone=PHONE) as page:
        page.driver.get("file://" + os.path.abspath(os.path.join(folder, "index.html")))
        text = web.wait_for("the page to say how to serve it", lambda: (
            lambda t: "./scripts/web" in t and t)(start_text(page)))
        assert "web server" in text, text
        print("from disk:", text)


def main():
    folder = sys.argv[1]
    check_missing_data(folder)
    check_from_disk(folder)
    check_cut_script(folder)
    check_offline(folder)
    print("web_offline: all checks passed")


if __name__ == "__main__":
    main()
