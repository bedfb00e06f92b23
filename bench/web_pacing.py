"""The web page's pacing in headless Chromium: a whole 60 s timed game, timed by the page's own
clock from the game's first frame to the frame that shows the menu again (2400 frame periods),
with the native game's paced timed game (bench_paced_game) running beside it when its program
is given; the frame rate over its first 10 s and over the whole game; the main thread's busy
share (Chromium's TaskDuration, and of it ScriptDuration) while the menu waits and during the
game; how long the waiting menu takes from the key B to the game's first frame; how long the
browser's 1 ms timer really lasts, and how often a frame's 23 ms timer on an otherwise idle page
ends more than a millisecond late (each such wake-up makes a frame a millisecond or more too
long, since the game paces each frame from its own start). Prints the figures as key=value words
on standard error, one line a run. With --busy N, N processes spin meanwhile on the cores the
benchmark may use (a loaded machine), and the keys start with web_loaded_ rather than web_.

Usage: web_pacing.py PAGE_DIR RUNS [NATIVE_PACED_GAME] [--busy N]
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
# A frame's timer, as the game sets it for what is left of a frame.
FRAME_TIMER_MS = 23
FRAME_TIMER_SAMPLES = 200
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


def timer_lengths(page, ms, samples):
    """How long each of a chain of ms-millisecond timers really lasts, each timer's end brought
    back by message as the driver's are."""
    return page.driver.execute_async_script("""
        var ms = arguments[0], left = arguments[1], done = arguments[arguments.length - 1];
        var lengths = [], start = performance.now(), channel = new MessageChannel();
        channel.port1.onmessage = function() {
            var now = performance.now();
            lengths.push(now - start);
            start = now;
            if (--left == 0) {
                done(lengths);
            } else {
                setTimeout(function() { channel.port2.postMessage(0); }, ms);
            }
        };
        setTimeout(function() { channel.port2.postMessage(0); }, ms);""", ms, samples)


def one_run(folder, native, prefix):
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
        sleep = sum(timer_lengths(page, 1, SLEEP_SAMPLES)) / SLEEP_SAMPLES
        page.driver.set_script_timeout(FRAME_TIMER_SAMPLES * FRAME_TIMER_MS / 1000.0 + 30)
        frame_timers = timer_lengths(page, FRAME_TIMER_MS, FRAME_TIMER_SAMPLES)
        late = 100.0 * sum(1 for t in frame_timers if t > FRAME_TIMER_MS + 1) / len(frame_timers)
    native_words = ""
    if beside is not None:
        _, err = beside.communicate(timeout=180)
        match = re.search(r"game_seconds=([0-9.]+)", err)
        if match:
            native_words = f" native_game_seconds={float(match.group(1)):.4f}"
    figures = {"game_seconds": f"{game:.4f}", "fps_10s": f"{rate:.3f}",
               "fps_game": f"{GAME_FRAMES / game:.3f}", "sleep_1_ms": f"{sleep:.4f}",
               "frame_timer_late_share": f"{late:.2f}",
               "menu_busy": f"{menu_busy:.3f}", "menu_script": f"{menu_script:.3f}",
               "game_busy": f"{game_busy:.3f}", "game_script": f"{game_script:.3f}",
               "menu_answer_ms": f"{answer:.2f}"}
    print(" ".join(f"{prefix}{name}={value}" for name, value in figures.items()) + native_words,
          file=sys.stderr, flush=True)


def main():
    words = sys.argv[1:]
    busy = 0
    if "--busy" in words:
        at = words.index("--busy")
        busy = int(words[at + 1])
        del words[at:at + 2]
    folder, runs = words[0], int(words[1])
    native = words[2] if len(words) > 2 else None
    loops = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(busy)]
    try:
        for _ in range(runs):
            one_run(folder, native, "web_loaded_" if busy else "web_")
    finally:
        for loop in loops:
            loop.terminate()
            loop.wait()


if __name__ == "__main__":
    main()
