"""Runs bench_present_scale under a private Xvfb of 3840x2160 on sdl12-compat, once per window
scale from 1 to 8 and run, and prints per run the window's scale, the wall and CPU time of a shown
frame in the program, and the X server's CPU time per frame, as key=value words on standard error.

Usage: present_scale.py BENCH_PROGRAM SDL12COMPAT_DIR RUNS [FRAMES]"""

import os
import subprocess
import sys

DESKTOP = "3840x2160x24"
SCALES = range(1, 9)
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time the process has used so far."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def start_xvfb():
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", DESKTOP,
                             "-nolisten", "tcp", "-noreset", "-fp", "built-ins"],
                            pass_fds=[write_end], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    return proc, ":" + number


def main():
    program, compat, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    frames = int(sys.argv[4]) if len(sys.argv) > 4 else 400
    xvfb, display = start_xvfb()
    try:
        for run in range(runs):
            for scale in SCALES:
                env = dict(os.environ, DISPLAY=display, LD_LIBRARY_PATH=compat,
                           SDL12COMPAT_WINDOW_SCALING=str(scale),
                           SDL12COMPAT_SCALE_METHOD="nearest")
                env.pop("SDL_VIDEODRIVER", None)
                before = cpu_seconds(xvfb.pid)
                out = subprocess.run([program, str(frames)], env=env, capture_output=True,
                                     text=True, check=True).stderr.strip().splitlines()[-1]
                server_ms = (cpu_seconds(xvfb.pid) - before) * 1e3 / frames
                print(f"run={run + 1} {out} xvfb_cpu_ms={server_ms:.3f}", file=sys.stderr,
                      flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
