"""The web page's pacing in headless Chromium: a whole 60 s timed game, timed by the page's own
clock from the game's first frame to the frame that shows the menu again (2400 frame periods),
the frame rate over its first 10 s, and how long the sleep that the browser driver paces with
really lasts for 1 ms. Prints the figures as key=value words on standard error, one line a run.

Usage: web_pacing.py PAGE_DIR RUNS
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import page as web  # noqa: E402

GAME_FRAMES = 2400
SLEEP_SAMPLES = 400


def one_run(folder):
    with web.Page(folder) as page:
        page.start()
        web.wait_for("the menu", lambda: page.js("return (Module.framesShown || 0) >= 2"),
                     timeout=30)
        page.js("window.frameTimes = []; Module.onFrame = function() {"
                " frameTimes.push(performance.now()); };")
        page.press("b")
        page.wait_line("Starting game")
        web.wait_for("the end of the timed game", lambda: page.js(
            "return frameTimes.length > arguments[0]", GAME_FRAMES), timeout=180)
        times = page.js("return frameTimes.slice(0, arguments[0] + 1)", GAME_FRAMES)
        game = (times[GAME_FRAMES] - times[0]) / 1000.0
        first = [t for t in times if t - times[0] <= 10000.0]
        rate = (len(first) - 1) / ((first[-1] - first[0]) / 1000.0)
        # The driver's sleep, as the page runs it: a 1 ms timer whose end comes by message.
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
    print(f"web_game_seconds={game:.4f} web_fps_10s={rate:.3f} web_sleep_1_ms={sleep:.4f}",
          file=sys.stderr, flush=True)


def main():
    folder, runs = sys.argv[1], int(sys.argv[2])
    for _ in range(runs):
        one_run(folder)


if __name__ == "__main__":
    main()
