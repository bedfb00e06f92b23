"""The web page's pacing in headless Chromium: a whole 60 s timed game, timed by the page's own
clock from the game's first frame to the frame that shows the menu again (2400 frame periods),
with the native game's paced timed game (bench_paced_game) running beside it when its program
is given; the frame rate over its first 10 s and over the whole game; the main thread's busy
share (Chromium's TaskDuration, and of it ScriptDuration) while the menu waits and during the
game; how long the waiting menu takes from the key B to the game's first frame; and how long
the browser's 1 ms timer really lasts. Prints the figures as key=value words
on standard error, one line a run.

Usage: web_pacing.py PAGE_DIR RUNS [NATIVE_PACED_GAME]
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import page as web  # noqa: E402

GAME_FRAMES = 2400
SLEEP_SAMPLES = 400
MENU_SECONDS = 10.0
# The main thread is measured over this stretch of the game, after its first second.
GAME_BUSY_SECONDS = 20.0


def busy(page):
    """Chromium's running totals of the main thread's task and script time, and its clock."""
    metrics = page.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    named = {metric["name"]: metric["value"] for metric in metrics}
    return named["TaskDuration"], named["ScriptDuration"], named["Timestamp"]


def shares(before, after):
    span = after[2] - before[2]
    return 100.0 * (after[0] - before[0]) / span, 100.0 * (after[1] - before[1]) / span


def one_run(folder, native):
    with web.Page(folder) as page:
        page.driver.execute_cdp_cmd("Performance.enable", {"timeDomain": "timeTicks"})
        page.start()
        web.wait_for("the menu", lambda: page.js("return (Module.framesShown || 0) >= 2"),
                     timeout=30)
        web.wait_for("the menu's picture", lambda: web.shows(page, "menu"), timeout=30)
        before = busy(page)
        time.sleep(MENU_SECONDS)
        menu_busy, menu_script = shares(before, busy(page))
        page.js("window.frameTimes = []; Module.onFrame = function() {"
                " frameTimes.push(performance.now()); };"
                "window.keyAt = 0; addEventListener('keydown', function() {"
                " keyAt = keyAt || performance.now(); }, true);")
        beside = None
        if native:
            beside = subprocess.Popen([native], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.PIPE, text=True)
        page.press("b")
        page.wait_line("Starting game")
        web.wait_for("the game's first second", lambda: page.js(
            "return frameTimes.length > 40"), timeout=30)
        before = busy(page)
        time.sleep(GAME_BUSY_SECONDS)
        game_busy, game_script = shares(before, busy(page))
        web.wait_for("the end of the timed game", lambda: page.js(
            "return frameTimes.length > arguments[0]", GAME_FRAMES), timeout=180)
        times = page.js("return frameTimes.slice(0, arguments[0] + 1)", GAME_FRAMES)
        answer = times[0] - page.js("return keyAt")
        game = (times[GAME_FRAMES] - times[0]) / 1000.0
        first = [t for t in times if t - times[0] <= 10000.0]
        rate = (len(first) - 1) / ((first[-1] - first[0]) / 1000.0)
        # The browser's 1 ms timer, its end brought back by message as the driver's are.
        sleep = page.driver.execute_async_script("""
            var samples = arguments[0], done = arguments[arguments.length - 1], left = samples;
            var start = performance.now(), channel = new MessageChannel();
            channel.port1.onmessage = function() {
                if (--left == 0) {
                    done((performance.now() - start) / samples);
                } else {
                    setTimeout(function() { channel.port2.postMessage(0); }, 1);
                }
            };
            setTimeout(function() { channel.port2.postMessage(0); }, 1);""", SLEEP_SAMPLES)
    native_words = ""
    if beside is not None:
        _, err = beside.communicate(timeout=180)
        match = re.search(r"game_seconds=([0-9.]+)", err)
        if match:
            native_words = f" native_game_seconds={float(match.group(1)):.4f}"
    print(f"web_game_seconds={game:.4f} web_fps_10s={rate:.3f} "
          f"web_fps_game={GAME_FRAMES / game:.3f} web_sleep_1_ms={sleep:.4f} "
          f"web_menu_busy={menu_busy:.3f} web_menu_script={menu_script:.3f} "
          f"web_game_busy={game_busy:.3f} web_game_script={game_script:.3f} "
          f"web_menu_answer_ms={answer:.2f}{native_words}",
          file=sys.stderr, flush=True)


def main():
    folder, runs = sys.argv[1], int(sys.argv[2])
    native = sys.argv[3] if len(sys.argv) > 3 else None
    for _ in range(runs):
        one_run(folder, native)


if __name__ == "__main__":
    main()
