"""The real game's share of a core while a timed game plays on sdl12-compat, on an Xvfb of
1920x1080 and of 3840x2160, with the window at the scale the game picks itself, and on 3840x2160
also at 8x (SDL12COMPAT_WINDOW_SCALING=8, the scale the game picked there before it stopped at
5x): the game is
started with B from the menu, and its process's CPU time is read over GAME_S seconds of play.
Prints one key=value line per run on standard error.

Usage: game_screen_share.py GAME_PROGRAM SDL12COMPAT_DIR RUNS"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness as h  # noqa: E402
from present_scale import cpu_seconds  # noqa: E402

# The screen, and the player's own scale where one is set.
SETTINGS = (("1920x1080x24", None), ("3840x2160x24", None), ("3840x2160x24", "8"))
GAME_S = 10.0


def main():
    program_path, compat, runs = os.path.abspath(sys.argv[1]), sys.argv[2], int(sys.argv[3])
    build = os.path.dirname(os.path.abspath(program_path))
    menu = h.menu_picture(build)
    for run in range(runs):
        for desktop, scaling in SETTINGS:
            env = {"LD_LIBRARY_PATH": compat, "SDL12COMPAT_WINDOW_SCALING": scaling}
            with h.XServer(screens=[desktop]) as x, h.Program(program_path, build, x,
                                                              env) as program:
                h.start_game(program, "b", menu)
                width = program.window_shot().width
                before, began = cpu_seconds(program.proc.pid), time.monotonic()
                time.sleep(GAME_S)
                share = (cpu_seconds(program.proc.pid) - before) / (time.monotonic() - began)
                print(f"run={run + 1} desktop={desktop} window_scale={width // h.SCREEN_W} "
                      f"core_share_percent={share * 100:.1f}", file=sys.stderr, flush=True)


if __name__ == "__main__":
    main()
