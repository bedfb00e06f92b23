# Reads the raw outputs that scripts/bench collected and prints the table of figures.
import json
import statistics
import sys
from pathlib import Path

FRAME_BUDGET_NS = 25_000_000

# The console's ARM920T at 200 MHz has 5 M cycles for a 25 ms frame. The estimate of a frame's
# cycles from its instructions (bench/RESULTS.md says why these figures): 1.5 cycles per
# instruction while the caches hit, and 30 cycles for each 32-byte line read from SDRAM: the
# background picture's 150 KB (far more than the 16 KB data cache) every frame, and each line of
# the frame's code once per frame. The rest of the frame's data stays in the data cache, and the
# screen's stores drain through the write buffer while the blit computes.
ARM_FRAME_CYCLES = 5_000_000
ARM_CPI = 1.5
ARM_LINE_FILL_CYCLES = 30
ARM_LINE_BYTES = 32
BACKGROUND_LINES = 320 * 240 * 2 // ARM_LINE_BYTES
# The marked stretches of bench/arm_frames.cpp.
ARM_FRAMES, ARM_BACKGROUND, ARM_BACKGROUND_RLE, ARM_STATUS_LINE, ARM_RULES = range(5)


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


def arm_stretches(paths):
    """Per run: {stretch: (instructions, code lines)} from arm_trace_count's lines."""
    runs = []
    for path in paths:
        stretches = {}
        for line in Path(path).read_text().splitlines():
            fields = dict(word.partition("=")[::2] for word in line.split())
            stretches[int(fields["stretch"])] = (int(fields["instructions"]),
                                                 int(fields["code_lines"]))
        runs.append(stretches)
    return runs


def arm_cycles(instructions, code_lines):
    """Estimated ARM920T cycles of a frame with the background blit in it."""
    return (ARM_CPI * instructions
            + (BACKGROUND_LINES + code_lines) * ARM_LINE_FILL_CYCLES)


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
    arm_frames = values(results / "arm_frames.txt", "frames")
    arm_runs = arm_stretches(sorted(results.glob("arm_instructions.*")))
    arm_per_frame = arm_frames[0] if arm_frames else 1

    def arm_instructions(stretch):
        return [run[stretch][0] / arm_per_frame for run in arm_runs if stretch in run]

    arm_cycle_estimates = [arm_cycles(run[ARM_FRAMES][0] / arm_per_frame, run[ARM_FRAMES][1])
                           for run in arm_runs if ARM_FRAMES in run]
    arm_cars = values(results / "arm_frames.txt", "mean_cars")
    rle_same = values(results / "arm_frames.txt", "rle_same_pixels")
    startup = values(results / "startup.txt", "startup_ms")
    to_main = values(results / "startup.txt", "to_main_ms")
    web_game = values(results / "web_pacing.txt", "web_game_seconds")
    web_fps = values(results / "web_pacing.txt", "web_fps_10s")
    web_sleep = values(results / "web_pacing.txt", "web_sleep_1_ms")
    web_fps_game = values(results / "web_pacing.txt", "web_fps_game")
    web_timer_late = values(results / "web_pacing.txt", "web_frame_timer_late_share")
    loaded_busy = values(results / "web_pacing_loaded.txt", "web_loaded_game_busy")
    loaded_fps = values(results / "web_pacing_loaded.txt", "web_loaded_fps_game")
    native_beside = values(results / "web_pacing.txt", "native_game_seconds")
    web_over_native = [web - native for web, native in zip(web_game, native_beside)]
    web_busy = {key: values(results / "web_pacing.txt", "web_" + key)
                for key in ("game_busy", "game_script", "menu_busy", "menu_script")}
    lighthouse = {name: values(results / "web_lighthouse.txt", "lighthouse_" + key)
                  for name, key in (("performance", "performance"),
                                    ("accessibility", "accessibility"),
                                    ("best practices", "best_practices"), ("SEO", "seo"))}
    busy = {key: values(results / "web_lighthouse.txt", "lighthouse_busy_" + key)
            for key in ("performance", "tbt_ms", "longest_task_ms", "text_compression")}
    bare = {key: values(results / "web_lighthouse.txt", "lighthouse_busy_bare_" + key)
            for key in ("performance", "tbt_ms")}
    quiet_tbt = values(results / "web_lighthouse.txt", "lighthouse_tbt_ms")
    compressed = values(results / "web_lighthouse.txt", "lighthouse_text_compression")
    first_load = values(results / "web_load.txt", "web_first_load_bytes")
    phone_ready = values(results / "web_load.txt", "web_phone_ready_s")
    phone_menu = values(results / "web_load.txt", "web_phone_menu_s")
    phone_tap = values(results / "web_load.txt", "web_phone_tap_s")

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
    arm_cars_note = f", {statistics.mean(arm_cars):.1f} cars" if arm_cars else ""
    print(row(f"ARM instructions per frame, busy game ({int(arm_per_frame)} frames{arm_cars_note}, "
              "all four crossings switching), qemu-arm", arm_instructions(ARM_FRAMES),
              lambda n: f"{n:,.0f}", "reported", None))
    print(row("… of it the background blit (SDL's colour-keyed 16-bit copy, 76,800 pixels)",
              arm_instructions(ARM_BACKGROUND), lambda n: f"{n:,.0f}", "for finding the cost",
              None))
    print(row("… the status line (rendered with SDL_ttf, blitted)",
              arm_instructions(ARM_STATUS_LINE), lambda n: f"{n:,.0f}", "for finding the cost",
              None))
    print(row("… the rules (difficulty, scan, switching, spawn, movement, status text)",
              arm_instructions(ARM_RULES), lambda n: f"{n:,.0f}", "for finding the cost", None))
    print(row(f"estimated ARM920T cycles per frame (CPI {ARM_CPI}, 16 KB caches, "
              f"{ARM_LINE_FILL_CYCLES} cycles per SDRAM line), of the 5 M-cycle frame",
              arm_cycle_estimates,
              lambda c: f"{c / 1e6:.2f} M = {100 * c / ARM_FRAME_CYCLES:.0f} %",
              "≤ 2.5 M (half the frame free)", lambda c: c <= ARM_FRAME_CYCLES / 2,
              lambda c: f"{c / 1e6:.2f} M"))
    same_note = ("same pixels" if rle_same and all(rle_same) else
                 "PIXELS DIFFER" if rle_same else "pixels not compared")
    print(row(f"… the background blit with SDL's RLE colour key instead ({same_note})",
              arm_instructions(ARM_BACKGROUND_RLE), lambda n: f"{n:,.0f}",
              "for finding the cost", None))
    print(row("start-up to the splash frame on screen", startup, lambda ms: f"{ms:.1f} ms",
              "≤ 100 ms", lambda ms: ms <= 100))
    print(row("… of it starting the process and loading its libraries, up to main", to_main,
              lambda ms: f"{ms:.1f} ms", "for finding the cost", None))
    print(row("the web page in headless Chromium: a timed game's real duration, 2400 frames",
              web_game, lambda s: f"{s:.2f} s ({100 * (s - 60) / 60:+.2f} %)",
              "within 1 % of 60 s", lambda s: abs(s - 60) <= 0.6, lambda s: f"{s:.2f} s"))
    print(row("… the native paced game run beside it (same runs)", native_beside,
              lambda s: f"{s:.2f} s ({100 * (s - 60) / 60:+.2f} %)", "reported", None,
              lambda s: f"{s:.2f} s"))
    print(row("… the web game's length less the native one's, run by run", web_over_native,
              lambda s: f"{s:+.3f} s", "≤ 0", lambda s: s <= 0, lambda s: f"{s:+.3f} s"))
    print(row("… its frame rate over the whole game", web_fps_game,
              lambda f: f"{f:.2f} frames/s", "40 ± 0.5", lambda f: abs(f - 40) <= 0.5,
              lambda f: f"{f:.2f}"))
    print(row("… its frame rate over the game's first 10 s", web_fps,
              lambda f: f"{f:.2f} frames/s", "40 ± 1", lambda f: abs(f - 40) <= 1,
              lambda f: f"{f:.2f}"))
    print(row("… the main thread busy during the game (Chromium's TaskDuration over 20 s)",
              web_busy["game_busy"], lambda p: f"{p:.2f} %", "≤ 8 %", lambda p: p <= 8,
              lambda p: f"{p:.2f} %"))
    print(row("… of it running script", web_busy["game_script"], lambda p: f"{p:.2f} %",
              "for finding the cost", None, lambda p: f"{p:.2f} %"))
    print(row("… the main thread busy during the game beside two busy loops", loaded_busy,
              lambda p: f"{p:.2f} %", "≤ 8 %", lambda p: p <= 8, lambda p: f"{p:.2f} %"))
    print(row("… its frame rate over the whole game beside two busy loops", loaded_fps,
              lambda f: f"{f:.2f} frames/s", "reported", None, lambda f: f"{f:.2f}"))
    print(row("… the main thread busy while the menu waits (10 s)", web_busy["menu_busy"],
              lambda p: f"{p:.2f} %", "≤ 2 %", lambda p: p <= 2, lambda p: f"{p:.2f} %"))
    print(row("… of it running script", web_busy["menu_script"], lambda p: f"{p:.2f} %",
              "for finding the cost", None, lambda p: f"{p:.2f} %"))
    print(row("… the waiting menu's answer: the key B to the game's first frame, the game's "
              "set-up included", values(results / "web_pacing.txt", "web_menu_answer_ms"),
              lambda ms: f"{ms:.1f} ms", "reported", None))
    print(row("… the real length of the browser's 1 ms timer", web_sleep,
              lambda ms: f"{ms:.3f} ms", "for finding the cost", None))
    print(row("… of a frame's 23 ms timers on the idle page, those over 1 ms late", web_timer_late,
              lambda p: f"{p:.1f} %", "for finding the cost", None, lambda p: f"{p:.1f} %"))
    for name, scores in lighthouse.items():
        target = 95 if name == "performance" else 100
        print(row(f"Lighthouse's mobile audit of the web page: {name}", scores,
                  lambda s: f"{s:.0f}", f"≥ {target}", lambda s, t=target: s >= t))
    print(row("… its total blocking time", quiet_tbt, lambda ms: f"{ms:.0f} ms", "reported",
              None))
    print(row("… its text-compression finding passed (1) or not (0), every run", compressed,
              lambda p: f"{p:.0f}", "1", lambda p: p == 1))
    print(row("Lighthouse's performance beside two busy loops", busy["performance"],
              lambda s: f"{s:.0f}", "≥ 95", lambda s: s >= 95))
    print(row("… its total blocking time", busy["tbt_ms"], lambda ms: f"{ms:.0f} ms",
              "for finding the cost", None))
    print(row("… its longest main-thread task", busy["longest_task_ms"],
              lambda ms: f"{ms:.0f} ms", "for finding the cost", None))
    print(row("… a bare page (a heading and a line, no script) in turn with it",
              bare["performance"], lambda s: f"{s:.0f}", "for finding the cost", None))
    print(row("… the bare page's total blocking time", bare["tbt_ms"], lambda ms: f"{ms:.0f} ms",
              "for finding the cost", None))
    print(row("the web page's first load before the first tap (bytes on the wire)", first_load,
              lambda b: f"{b / 1000:.1f} KB", "≤ 200 KB", lambda b: b <= 200_000))
    print(row("… on an emulated mid-range phone (4x slower, 1.6 Mbit/s, 150 ms): ready for "
              "the tap", phone_ready, lambda s: f"{s:.2f} s", "≤ 1.5 s", lambda s: s <= 1.5))
    print(row("… the menu's first frame, the tap given when asked (the splash is 2.1 s)",
              phone_menu, lambda s: f"{s:.2f} s", "≤ 4.5 s", lambda s: s <= 4.5))
    print(row("… when the harness's tap reached the page", phone_tap, lambda s: f"{s:.2f} s",
              "for finding the cost", None))


main()
