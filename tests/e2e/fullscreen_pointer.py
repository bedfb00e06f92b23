"""The mouse pointer when fullscreen comes and goes, on the real program under Xvfb with a window
manager: SDL puts the pointer somewhere of its own (sdl12-compat at its place in the window, taken
as a place on the screen), and the game must neither show it there nor lose where it really is."""

import subprocess
import sys

import desktop
import harness as h


def move_mouse_by(x, dx, dy):
    subprocess.run(["xdotool", "mousemove_relative", "--", str(dx), str(dy)], env=x.env(),
                   check=True)


def click_in_fullscreen(x, point):
    """Clicks the screen point (x, y) of the game where fullscreen shows it."""
    left, top, width, height = desktop.frame_area()
    at = (left + (2 * point[0] + 1) * width // (2 * h.SCREEN_W),
          top + (2 * point[1] + 1) * height // (2 * h.SCREEN_H))
    subprocess.run(["xdotool", "mousemove", str(at[0]), str(at[1]), "click", "1"], env=x.env(),
                   check=True)


def fullscreen_frame(x):
    """The game's 320x240 screen as fullscreen shows it."""
    return x.screenshot().sample(*desktop.frame_area(), h.SCREEN_W, h.SCREEN_H)


def check_pointer_after_fullscreen(_case):
    """SDL puts the pointer somewhere when fullscreen comes or goes (sdl12-compat at its place in
    the window taken as a place on the screen): it stays hidden until the mouse moves, then shows
    where it is, and a click lands where it shows."""
    with h.XServer(window_manager=True) as x, desktop.start_program(x) as program:
        shown = lambda: h.pointer_visible(x.display)
        frame = program.shot()
        program.point_at(300, 200)
        assert h.wait_until(shown, h.WAIT_S), "the pointer did not show when the mouse moved"
        for fullscreen in (True, False):
            state = "fullscreen" if fullscreen else "the window"
            desktop.toggle(program, x, ["F11"], frame, fullscreen)
            # The pointer showed at once before, for 2 s: a second is plenty to see it.
            assert not h.wait_until(shown, 1.0), f"the pointer showed in {state} unmoved"
            move_mouse_by(x, 8, 8)
            assert h.wait_until(shown, h.WAIT_S), f"the pointer did not show in {state} when moved"
            if fullscreen:
                start = program.line_count()
                click_in_fullscreen(x, desktop.MENU_ROWS["lives"])
                program.wait_line(r"^Set up roads$", h.WAIT_S, start)
                # Back to a place that the window will cover, since outside it the desktop
                # shows its own pointer; the pause keeps one frame for the way back.
                subprocess.run(["xdotool", "mousemove", "300", "200"], env=x.env(), check=True)
                program.key("space")
                frame = h.wait_still(program, shot=lambda: fullscreen_frame(x))
        program.close_window()
        assert program.wait_exit() == 0, "the program did not end when its window was closed"


CASES = [{"name": "after F11 the pointer shows only when moved, where it is",
          "check": check_pointer_after_fullscreen}]


if __name__ == "__main__":
    desktop.EXE = h.exe_from_argv()
    desktop.BUILD = h.build_dir_of(desktop.EXE)
    desktop.MENU = h.menu_picture(desktop.BUILD)
    sys.exit(h.run_cases(CASES, lambda case: case["check"](case)))
