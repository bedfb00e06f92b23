# Reads the raw outputs that scripts/bench collected and prints the table of figures.
import json
import statistics
import sys
from pathlib import Path

FRAME_BUDGET_NS = 25_000_000


def values(path, key):
    """Every number given as key=value in the file, in order."""
    found = []
    for line in Path(path).read_text().splitlines():
        for word in line.split():
            name, _, value = word.partition("=")
            if name == key:
                found.append(float(value))
    return found


def benchmark_times(path, name):
    """CPU time in ns of each repetition of one Google Benchmark."""
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    runs = json.loads(Path(path).read_text())["benchmarks"]
    return [r["cpu_time"] * scale[r["time_unit"]] for r in runs
            if r["name"] == name and r.get("run_type") == "iteration"]


def callgrind_per_frame(paths, frames):
    counts = []
    for path in paths:
        for line in Path(path).read_text().splitlines():
            if line.startswith("summary:"):
                counts.append(int(line.split()[1]) / frames)
    return counts


def row(figure, samples, show, target, met, short=None):
    """One line of the table; short formats the ends of the spread (show when not given)."""
    if not samples:
        return f"| {figure} | no result | | {target} | FAILED |"
    median = statistics.median(samples)
    short = short or show
    spread = f"{short(min(samples))} – {short(max(samples))} ({len(samples)} runs)"
    verdict = "" if met is None else ("met" if met(median) else "MISSED")
    return f"| {figure} | {show(median)} | {spread} | {target} | {verdict} |"


def main():
    results = Path(sys.argv[1])
    frame = benchmark_times(results / "bench_frame.json", "game_frame_30_cars")
    rules = benchmark_times(results / "bench_frame.json", "rules_frame_30_cars")
    frames = values(results / "frame_instructions.txt", "frames")
    instructions = callgrind_per_frame(sorted(results.glob("callgrind.out.*")),
                                       frames[0] if frames else 1)
    cars = values(results / "frame_instructions.txt", "mean_cars")
    game = values(results / "paced_game.txt", "game_seconds")
    sleeps = values(results / "paced_game.txt", "sleep_1_ms")
    game_cpu = values(results / "paced_game.txt", "cpu_percent")
    rss = [kb / 1024 for kb in values(results / "paced_game.txt", "peak_rss_kb")]
    menu = values(results / "menu_idle.txt", "cpu_percent")
    menu_main = values(results / "menu_idle.txt", "main_thread_percent")
    menu_untimed = values(results / "menu_idle_no_sdl_timer.txt", "cpu_percent")
    startup = values(results / "startup.txt", "startup_ms")
    to_main = values(results / "startup.txt", "to_main_ms")
    web_game = values(results / "web_pacing.txt", "web_game_seconds")
    web_fps = values(results / "web_pacing.txt", "web_fps_10s")
    web_sleep = values(results / "web_pacing.txt", "web_sleep_1_ms")

    cars_note = f", {statistics.mean(cars):.1f} cars on average" if cars else ""
    print("| figure | median | spread (min – max) | target | |")
    print("|---|---|---|---|---|")
    print(row("main-thread CPU of one game frame, 30 cars, drawn into the dummy driver's "
              "320x240x16 screen, unpaced", frame,
              lambda ns: f"{ns / 1000:.1f} µs = {100 * ns / FRAME_BUDGET_NS:.3f} %",
              "≤ 0.3 % of 25 ms (75 µs)", lambda ns: ns <= 0.003 * FRAME_BUDGET_NS,
              lambda ns: f"{ns / 1000:.1f} µs"))
    print(row(f"instructions per frame, main thread, callgrind over 2400 frames{cars_note}",
              instructions, lambda n: f"{n:,.0f}", "≤ 850,000", lambda n: n <= 850_000))
    print(row("the rules alone (difficulty, scan, switching, spawn, movement, status text), "
              "30 cars", rules, lambda ns: f"{ns:,.0f} ns", "reported", None))
    print(row("a paced timed game's real duration, 2400 frames", game,
              lambda s: f"{s:.2f} s (+{100 * (s - 60) / 60:.2f} %)", "≤ 1 % over 60 s",
              lambda s: s <= 60.6, lambda s: f"{s:.2f} s"))
    print(row("… the real length of the pacing's SDL_Delay(1)", sleeps,
              lambda ms: f"{ms:.3f} ms", "for finding the cost", None))
    print(row("… CPU of the process during that game (music playing)", game_cpu,
              lambda p: f"{p:.2f} % of a core", "reported", None, lambda p: f"{p:.2f} %"))
    print(row("CPU of the process while the menu waits 5 s", menu,
              lambda p: f"{p:.2f} % of a core", "≤ 1 % of a core", lambda p: p <= 1.0,
              lambda p: f"{p:.2f} %"))
    print(row("… of it the main thread (the menu's own polling)", menu_main,
              lambda p: f"{p:.2f} % of a core", "for finding the cost", None,
              lambda p: f"{p:.2f} %"))
    print(row("… the process with SDL's timer subsystem stopped after start-up", menu_untimed,
              lambda p: f"{p:.2f} % of a core", "for finding the cost", None,
              lambda p: f"{p:.2f} %"))
    print(row("peak resident memory of the process during a game", rss,
              lambda mb: f"{mb:.1f} MB", "≤ 40 MB", lambda mb: mb <= 40))
    print(row("start-up to the splash frame on screen", startup, lambda ms: f"{ms:.1f} ms",
              "≤ 100 ms", lambda ms: ms <= 100))
    print(row("… of it starting the process and loading its libraries, up to main", to_main,
              lambda ms: f"{ms:.1f} ms", "for finding the cost", None))
    print(row("the web page in headless Chromium: a timed game's real duration, 2400 frames",
              web_game, lambda s: f"{s:.2f} s ({100 * (s - 60) / 60:+.2f} %)",
              "within 2 % of 60 s", lambda s: abs(s - 60) <= 1.2, lambda s: f"{s:.2f} s"))
    print(row("… its frame rate over the game's first 10 s", web_fps,
              lambda f: f"{f:.2f} frames/s", "40 ± 1", lambda f: abs(f - 40) <= 1,
              lambda f: f"{f:.2f}"))
    print(row("… the real length of the browser driver's 1 ms sleep", web_sleep,
              lambda ms: f"{ms:.3f} ms", "for finding the cost", None))


main()
