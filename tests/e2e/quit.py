"""Closing the window or SIGTERM ends the real program with status 0 from every screen that waits
for the player: the menu, a game and the pause; during the splash, which reads no events, it ends
as soon as the menu takes over. Where the console's launcher directory is missing, a file of the
launcher's name in the working directory is never run, whichever way the program ends (where it
exists, those cases report a skip).

Usage: quit.py PATH/TO/crossings [launcher]: the screens' cases, or with launcher those of the
launcher's file."""

import os
import sys

import harness as h

CASES = [{"name": f"{how} at the {where}", "where": where, "how": how}
         for where in ("splash", "menu", "game", "pause") for how in ("close window", "SIGTERM")]
LAUNCHER_CASES = [{"name": f"{how} after a game runs no launcher from the working directory",
                   "where": "game", "how": how, "launcher": True} for how in ("Escape", "SIGTERM")]
# Where the program hands over to the console's launcher when it ends.
LAUNCHER_DIR = "/usr/gp2x"

# A file named like the console's launcher in the working directory; run, it would leave a note
# and make the program's exit status its own.
LAUNCHER = """#!/bin/sh
echo "$0 $#" > launched.txt
exit 7
"""


def check_launcher(case):
    if os.path.isdir(LAUNCHER_DIR):
        raise h.Skipped(f"{LAUNCHER_DIR} exists: the program hands over to the launcher there")
    with h.temp_dir("crossings-launcher-") as tmp, h.XServer() as x:
        h.copy_data(BUILD, tmp)
        with open(os.path.join(tmp, "gp2xmenu"), "w") as script:
            script.write(LAUNCHER)
        os.chmod(os.path.join(tmp, "gp2xmenu"), 0o755)
        with h.Program(EXE, tmp, x) as program:
            h.start_game(program, "b", MENU)
            program.wait_line(r"^Created car ")
            if case["how"] == "SIGTERM":
                program.terminate()
                status = program.wait_exit()
            else:
                program.key("Escape")
                status = h.quit_from_menu(program, MENU)
            assert status == 0, f"exit status {status}; stderr: {program.stderr[-500:]!r}"
            assert not os.path.exists(os.path.join(tmp, "launched.txt")), "the file was run"
            assert "Set up roads" in program.texts(), program.texts()
            assert any(h.CREATED_RE.match(t) for t in program.texts()), "no frame played"


def check(case):
    if case.get("launcher"):
        check_launcher(case)
        return
    with h.XServer() as x, (h.on_splash(EXE, BUILD, x, SPLASH) if case["where"] == "splash"
                            else h.Program(EXE, BUILD, x)) as program:
        if case["where"] == "menu":
            h.wait_menu(program, MENU)
        elif case["where"] != "splash":
            h.start_game(program, "b", MENU)
            program.wait_line(r"^Created car ")
        if case["where"] == "pause":
            h.pause(program)
        assert program.proc.poll() is None, "ended before it was asked to"
        if case["how"] == "SIGTERM":
            program.terminate()
        else:
            program.close_window()
        status = program.wait_exit()
        assert status == 0, f"exit status {status}; stderr: {program.stderr[-500:]!r}"


if __name__ == "__main__":
    EXE = h.exe_from_argv()
    BUILD = h.build_dir_of(EXE)
    MENU = h.menu_picture(BUILD)
    SPLASH = h.load_picture(os.path.join(BUILD, "data", "images", "quillworks.png"))
    launcher = sys.argv[2:] == ["launcher"]
    sys.exit(h.run_cases(LAUNCHER_CASES if launcher else CASES, check,
                         workers=2 if launcher else 4))
