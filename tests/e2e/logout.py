"""Logging out: the desktop session sends the game SIGTERM and its X server goes away at the same
moment. The real program must end by itself, with status 0 or 1, never killed by a signal (a
crash that a desktop's crash reporter would record), whatever screen it is on. The race is run
several times on each screen, since its outcome depends on which of the two comes first."""

import signal
import sys

import harness as h

RUNS = 4
CASES = [{"name": f"SIGTERM and the display gone at the {where}, run {run + 1}", "where": where}
         for where in ("menu", "game") for run in range(RUNS)]


def check(case):
    with h.XServer() as x, h.Program(EXE, BUILD, x) as program:
        if case["where"] == "menu":
            h.wait_menu(program, MENU)
        else:
            h.start_game(program, "b", MENU)
            program.wait_line(r"^Created car ")
        program.terminate()
        x.proc.terminate()
        status = program.wait_exit()
        assert status >= 0, (f"killed by {signal.Signals(-status).name}; "
                             f"stderr: {program.stderr[-500:]!r}")
        assert status in (0, 1), f"exit status {status}; stderr: {program.stderr[-500:]!r}"


if __name__ == "__main__":
    EXE = h.exe_from_argv()
    BUILD = h.build_dir_of(EXE)
    MENU = h.menu_picture(BUILD)
    sys.exit(h.run_cases(CASES, check, workers=2))
