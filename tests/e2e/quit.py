"""Closing the window or SIGTERM ends the real program with status 0 from every screen that waits
for the player: the menu, a game and the pause."""

import sys
import time

import harness as h

CASES = [{"name": f"{how} at the {where}", "where": where, "how": how}
         for where in ("menu", "game", "pause") for how in ("close window", "SIGTERM")]


def check(case):
    with h.XServer() as x, h.Program(EXE, BUILD, x) as program:
        if case["where"] == "menu":
            program.window()
            time.sleep(h.SPLASH_S + 0.4)
        else:
            h.start_game(program, "b")
            time.sleep(0.3)
        if case["where"] == "pause":
            program.key("space")
            time.sleep(0.3)
        assert program.proc.poll() is None, "ended before it was asked to"
        if case["how"] == "SIGTERM":
            program.terminate()
        else:
            program.close_window()
        status = program.wait_exit(3)
        assert status == 0, f"exit status {status}; stderr: {program.stderr[-500:]!r}"


if __name__ == "__main__":
    EXE = h.exe_from_argv()
    BUILD = h.build_dir_of(EXE)
    sys.exit(h.run_cases(CASES, check, workers=3))
