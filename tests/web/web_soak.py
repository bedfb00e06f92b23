"""The web page for a long time: over a whole 60 s timed game the page's event listeners and its
JS heap, each read after a forced garbage collection, stay flat; and after a burst of 1,000 key
presses in the pause, Start resumes the game and pauses it again within 2 s each, as SDL 1.2's
128-event queue allows.

Usage: web_soak.py PAGE_DIR
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page as web  # noqa: E402
from page import count_lines, frames_shown  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402

# Before the sleep reused its channel, a game added about 750 listeners and 125 KB of heap a
# second; a flat page stays far under these over a minute.
LISTENER_GROWTH = 100
HEAP_GROWTH = 1_000_000
BURST = 1000
# 128 events at one every 10 ms of the pause is 1.3 s.
START_WITHIN = 2.0


def games_started(page):
    return count_lines(page, "Starting game")


def memory(page):
    """The page's event listeners and used JS heap in bytes, after a garbage collection."""
    page.driver.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
    metrics = page.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    values = {m["name"]: m["value"] for m in metrics}
    return int(values["JSEventListeners"]), int(values["JSHeapUsedSize"])


def start_timed_game(page):
    games = games_started(page)
    page.press("b")
    web.wait_for("a timed game", lambda: games_started(page) > games)
    web.wait_for("the game's frames", lambda: page.js(
        "return crossingsPage.state() == 'playing'"))


def check_memory_over_a_game(page):
    start_timed_game(page)
    first = frames_shown(page)
    web.wait_for("the game under way", lambda: frames_shown(page) > first + 40)
    listeners, heap = memory(page)
    web.wait_for("the timed game to end", lambda: page.js(
        "return crossingsPage.state() == 'menu'"), timeout=120)
    listeners_after, heap_after = memory(page)
    print(f"over a timed game: listeners {listeners} -> {listeners_after},"
          f" JS heap {heap:,} -> {heap_after:,} B")
    assert listeners_after - listeners <= LISTENER_GROWTH, (listeners, listeners_after)
    assert heap_after - heap <= HEAP_GROWTH, (heap, heap_after)


def check_burst(page):
    start_timed_game(page)
    page.press(web.Keys.SPACE)
    web.wait_for("Start to pause the game", lambda: page.js(
        "return crossingsPage.state() == 'paused'"))
    burst = ActionChains(page.driver)
    for _ in range(BURST):
        burst.key_down("b").key_up("b")
    sent = time.monotonic()
    burst.perform()
    began = time.monotonic()
    print(f"{BURST} key presses sent in {began - sent:.2f} s")
    page.press(web.Keys.SPACE)
    assert web.runs(page), "Start resumes the game after the burst"
    resumed = time.monotonic() - began
    began = time.monotonic()
    page.press(web.Keys.SPACE)
    web.wait_for("Start to pause again", lambda: page.js(
        "return crossingsPage.state() == 'paused'"))
    paused = time.monotonic() - began
    print(f"after {BURST} key presses: Start resumed in {resumed:.2f} s, paused in {paused:.2f} s")
    assert resumed <= START_WITHIN and paused <= START_WITHIN, (resumed, paused)


def main():
    with web.Page(sys.argv[1]) as page:
        page.driver.execute_cdp_cmd("Performance.enable", {})
        page.start()
        web.wait_for("the menu", lambda: frames_shown(page) >= 2)
        check_burst(page)
        page.press(web.Keys.SPACE)
        page.press(web.Keys.ESCAPE)
        web.wait_for("the menu after the burst's game", lambda: page.js(
            "return crossingsPage.state() == 'menu'"))
        check_memory_over_a_game(page)
    print("web_soak: all checks passed")


if __name__ == "__main__":
    main()
