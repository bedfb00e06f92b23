"""A minimised window under a window manager that iconifies it (openbox): a running game pauses
as Start pauses it, and stays paused when the window comes back, until Start; the menu is left
alone, and a game started after the window came back runs."""

import subprocess
import sys
import time

import harness as h

# How long the minimised game is watched: a running game makes a car every 40 frames at first,
# so in this time it would make two even at half its speed.
WATCH_S = 5.0


def viewable(x, window):
    """Whether the window is mapped and shows (an iconified one does not)."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^crossings$"],
                           env=x.env(), capture_output=True, text=True).stdout.split()
    return window in found


def minimise(program, x):
    window = program.window()
    subprocess.run(["xdotool", "windowminimize", window], env=x.env(), check=True)
    assert h.wait_until(lambda: not viewable(x, window), h.WAIT_S), "the window was not iconified"


def whole(program):
    """Whether the whole window shows: openbox grows its frame back from the title bar, and
    until then a screenshot of the window holds only the part inside the frame, or fails, as X
    gives no picture of a window that sticks out of its parent."""
    try:
        shot = program.window_shot()
    except h.ShotRefused:
        return False
    scale = shot.width // h.SCREEN_W
    return scale >= 1 and (shot.width, shot.height) == (h.SCREEN_W * scale, h.SCREEN_H * scale)


def restore(program, x):
    window = program.window()
    subprocess.run(["xdotool", "windowactivate", window], env=x.env(), check=True)
    assert h.wait_until(lambda: viewable(x, window) and whole(program), h.WAIT_S), (
        "the window did not come back")


def cars_since(program, start):
    return [t for t in program.texts(start) if h.CREATED_RE.match(t)]


def check_game(_case):
    with h.XServer(window_manager="openbox") as x, h.Program(EXE, BUILD, x) as program:
        h.start_game(program, "b", MENU)
        program.wait_line(r"^Created car ")
        minimise(program, x)
        # A frame already under way may still make a car; then nothing comes.
        start = program.line_count()
        time.sleep(WATCH_S)
        made = cars_since(program, start)
        assert len(made) <= 1, f"the minimised game went on: {len(made)} cars made"
        restore(program, x)
        start = program.line_count()
        h.wait_still(program)
        assert not cars_since(program, start), "the game went on when the window came back"
        program.key("space")
        program.wait_line(r"^Created car ", h.WAIT_S, start)


def check_menu(_case):
    with h.XServer(window_manager="openbox") as x, h.Program(EXE, BUILD, x) as program:
        h.wait_menu(program, MENU)
        minimise(program, x)
        restore(program, x)
        h.start_game(program, "b", MENU)
        program.wait_line(r"^Created car ")
        start = program.line_count()
        program.wait_line(r"^Created car ", h.WAIT_S, start)


CASES = [{"name": "a minimised game pauses, and stays paused when restored, until Start",
          "check": check_game},
         {"name": "minimised at the menu, then restored: the next game runs",
          "check": check_menu}]


if __name__ == "__main__":
    EXE = h.exe_from_argv()
    BUILD = h.build_dir_of(EXE)
    MENU = h.menu_picture(BUILD)
    sys.exit(h.run_cases(CASES, lambda case: case["check"](case), workers=2))
