"""Runs bench_present_scale under a private Xvfb of 3840x2160 on sdl12-compat, once per window
scale from 1 to 8 and run, and prints per run the window's scale, the wall and CPU time of a shown
frame in the program, and the X server's CPU time per frame, as key=value words on standard error;
then, on standard output, a table of the medians with the share of a core at 40 frames a second.

Usage: present_scale.py BENCH_PROGRAM SDL12COMPAT_DIR RUNS [FRAMES]"""

import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness as h  # noqa: E402

DESKTOP = "3840x2160x24"
SCALES = range(1, 9)
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time the process has used so far."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def table(runs):
    """The medians per scale, against 4x, the scale of a 1920x1080 desktop."""
    cpu = {scale: statistics.median(r["frame_cpu_ms"] for r in runs if r["scale"] == scale)
           for scale in SCALES}
    print("| scale | window | wall ms per frame | process CPU ms per frame | share of a core at "
          "40 frames/s | against 4x | X server CPU ms per frame |")
    print("|---|---|---|---|---|---|---|")
    for scale in SCALES:
        mine = [r for r in runs if r["scale"] == scale]
        wall = statistics.median(r["frame_wall_ms"] for r in mine)
        server = statistics.median(r["xvfb_cpu_ms"] for r in mine)
        print(f"| {scale}x | {320 * scale}x{240 * scale} | {wall:.2f} | {cpu[scale]:.2f} | "
              f"{cpu[scale] * 40 / 10:.0f} % | {cpu[scale] / cpu[4]:.2f} | {server:.2f} |")


def main():
    program, compat, run_count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    frames = int(sys.argv[4]) if len(sys.argv) > 4 else 400
    runs = []
    with h.XServer(screens=[DESKTOP]) as x:
        xvfb, display = x.proc, x.display
        for run in range(run_count):
            for scale in SCALES:
                env = dict(os.environ, DISPLAY=display, LD_LIBRARY_PATH=compat,
                           SDL12COMPAT_WINDOW_SCALING=str(scale),
                           SDL12COMPAT_SCALE_METHOD="nearest")
                env.pop("SDL_VIDEODRIVER", None)
                before = cpu_seconds(xvfb.pid)
                out = subprocess.run([program, str(frames)], env=env, capture_output=True,
                                     text=True, check=True).stderr.strip().splitlines()[-1]
                server_ms = (cpu_seconds(xvfb.pid) - before) * 1e3 / frames
                line = f"run={run + 1} {out} xvfb_cpu_ms={server_ms:.3f}"
                print(line, file=sys.stderr, flush=True)
                runs.append({key: float(value) for key, value in
                             (word.split("=", 1) for word in line.split())})
    table(runs)


if __name__ == "__main__":
    main()
