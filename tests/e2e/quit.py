"""Closing the window or SIGTERM ends the real program with status 0 from every screen that waits
for the player: the menu, a game and the pause; during the splash, which reads no events, it ends
as soon as the menu takes over."""

import os
import sys
import time

import harness as h

CASES = [{"name": f"{how} at the {where}", "where": where, "how": how}
         for where in ("splash", "menu", "game", "pause") for how in ("close window", "SIGTERM")]
CASES.append({"name": "Escape after a game hands over to the launcher", "where": "game",
              "how": "Escape"})

# A stand-in for the console's launcher. Where the console's directory is missing the program looks
# for it in its working directory; this one notes how it was started and exits with its own status.
LAUNCHER = """#!/bin/sh
echo "$0 $#" > launched.txt
exit 7
"""
LAUNCHER_STATUS = 7


def check_launcher(case):
    if os.path.isdir("/usr/gp2x"):
        return  # the real launcher's directory: the stand-in would not be used
    with h.temp_dir("crossings-launcher-") as tmp, h.XServer() as x:
        h.copy_data(BUILD, tmp)
        with open(os.path.join(tmp, "gp2xmenu"), "w") as script:
            script.write(LAUNCHER)
        os.chmod(os.path.join(tmp, "gp2xmenu"), 0o755)
        with h.Program(EXE, tmp, x) as program:
            h.start_game(program, "b")
            time.sleep(0.3)
            program.key("Escape")
            time.sleep(0.5)
            program.key("Escape")
            status = program.wait_exit(3)
            assert status == LAUNCHER_STATUS, f"exit status {status}: the launcher did not run"
            with open(os.path.join(tmp, "launched.txt")) as note:
                assert note.read().split() == ["./gp2xmenu", "0"]
            assert "Set up roads" in program.texts(), program.texts()


def check(case):
    if case["how"] == "Escape":
        check_launcher(case)
        return
    with h.XServer() as x, h.Program(EXE, BUILD, x) as program:
        if case["where"] == "splash":
            program.window()
            time.sleep(0.5)
        elif case["where"] == "menu":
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
        status = program.wait_exit(3 + (h.SPLASH_S if case["where"] == "splash" else 0))
        assert status == 0, f"exit status {status}; stderr: {program.stderr[-500:]!r}"


if __name__ == "__main__":
    EXE = h.exe_from_argv()
    BUILD = h.build_dir_of(EXE)
    sys.exit(h.run_cases(CASES, check, workers=4))
