"""An installed crossings played to the menu and out: the command runs from another directory under
a private Xvfb, its menu shows, Escape quits, and it exits with status 0 having run the installed
program beside its data and loaded every data file.
Usage: menu_quit.py NAME PROGRAM DATA_PARENT COMMAND [ARG...], where PROGRAM is the game program
the command must run and DATA_PARENT the directory holding data/ in which it must run."""

import os
import sys

import harness as h


def check(_case):
    menu = h.menu_picture(DATA_PARENT)
    with h.temp_dir("crossings-elsewhere-") as elsewhere, h.XServer() as x, \
            h.Program(COMMAND, elsewhere, x) as program:
        h.wait_menu(program, menu)
        pid = program.proc.pid
        exe, cwd = os.readlink(f"/proc/{pid}/exe"), os.readlink(f"/proc/{pid}/cwd")
        assert exe == PROGRAM, f"{COMMAND} runs {exe}, not {PROGRAM}"
        assert cwd == DATA_PARENT, f"{COMMAND} runs in {cwd}, not {DATA_PARENT}"
        status = h.quit_from_menu(program, menu)
        assert status == 0, f"exit status {status}; stderr: {program.stderr[-500:]!r}"
        assert b"cannot load" not in program.stderr, program.stderr[-500:]


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    NAME, PROGRAM, DATA_PARENT = sys.argv[1:4]
    COMMAND = sys.argv[4:]
    sys.exit(h.run_cases([{"name": NAME}], check))
