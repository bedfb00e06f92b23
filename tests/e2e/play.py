"""A player's session with the real program under Xvfb: splash, menu, a timed game with switching,
pausing and a score, a lives game, and leaving from the menu."""

import os
import sys
import time

import harness as h

# Where the menu writes the last score.
SCORE_AREA = (100, 30, 250, 50)
# The status line runs along the top; below it only the playfield and the cars change.
PLAYFIELD_TOP = 20
# A horizontal car crosses 332 pixels at one pixel a 25 ms frame; allow for slow frames.
CROSSING_S = 332 * 0.025 * 1.25


def picture(name):
    return h.load_picture(os.path.join(BUILD, "data", "images", name))


def shows(shot, pic, x=0, y=0, needed=0.9, step=1):
    return h.match_fraction(shot, pic, x, y, step) >= needed


def tile_shows(program, pic):
    return h.tile_shows(program.shot(), 0, pic)


def check_splash_then_menu(program, splash, menu):
    """The splash picture shows first and gives way to the menu picture about 2.1 s later."""
    program.window()
    seen_splash = seen_menu = None
    deadline = time.monotonic() + 6
    while seen_menu is None and time.monotonic() < deadline:
        taken = time.monotonic()
        shot = program.shot()
        if seen_splash is None and shows(shot, splash, step=3):
            seen_splash = taken
        elif seen_splash is not None and shows(shot, menu, step=3):
            seen_menu = taken
    assert seen_splash is not None, "the splash picture never showed"
    assert seen_menu is not None, "the menu picture never showed after the splash"
    took = seen_menu - seen_splash
    print(f"     splash shown for about {took:.2f} s", flush=True)
    assert 1.75 <= took <= 2.8, f"splash lasted about {took:.2f} s, not 2.1 s"


def check_game_start(program, start):
    expected = [r"^Starting game$", r"^Loaded images$", r"^Set up roads$", r"^Created car 0 at "]
    index = start
    for pattern in expected:
        index = program.wait_line(pattern, 5, index) + 1


def check_crossing_switches(program, vert, horz):
    assert tile_shows(program, horz), "top-left crossing does not start horizontal"
    program.key("Up")
    assert h.wait_until(lambda: tile_shows(program, vert), 2), "Up did not switch the crossing"
    program.key("Up")
    assert h.wait_until(lambda: tile_shows(program, horz), 4), "a second Up did not switch back"


def check_cars_move(program):
    first = program.shot()
    time.sleep(0.5)
    second = program.shot()
    moved = h.differing_pixels(first, second, 0, PLAYFIELD_TOP)
    assert moved > 20, f"only {moved} playfield pixels changed in 0.5 s"


def check_pause(program):
    """Space freezes the picture and the traffic; Space again lets it go on."""
    program.key("space")
    time.sleep(0.3)
    before = program.line_count()
    first = program.shot()
    time.sleep(0.5)
    second = program.shot()
    time.sleep(1.0)
    changed = h.differing_pixels(first, second)
    assert changed == 0, f"{changed} pixels changed while paused"
    new = [t for t in program.texts(before) if t.startswith("Created car")]
    assert not new, f"cars were created while paused: {new}"
    program.key("plus", "minus", "Escape")  # dropped by the pause
    assert program.proc.poll() is None
    program.key("space")
    program.wait_line(r"^Created car ", 3, before)
    assert h.differing_pixels(second, program.shot(), 0, PLAYFIELD_TOP) > 0, "still frozen"
    return time.monotonic()


def wait_for_score(program, since_line):
    """Waits until some horizontal car created after since_line must have left the screen."""
    def first_horizontal():
        for i in range(since_line, program.line_count()):
            match = h.CREATED_RE.match(program.texts(i)[0])
            if match and int(match.group(4)) in (2, 3):
                return i
        return None

    index = h.wait_until(first_horizontal, 20, 0.2)
    assert index is not None, "no horizontal car was created"
    created = program.started + program.line_time(index)
    time.sleep(max(0.0, created + CROSSING_S + 1.0 - time.monotonic()))


def journey(_case):
    splash, menu = picture("quillworks.png"), picture("menu.png")
    vert, horz = picture("roadvert.png"), picture("roadhorz.png")
    with h.XServer() as x, h.Program(EXE, BUILD, x) as program:
        check_splash_then_menu(program, splash, menu)
        yellow_before = h.count_pixels(program.shot(), *SCORE_AREA, h.is_yellow)

        time.sleep(0.2)
        start = program.line_count()
        program.key("b")
        check_game_start(program, start)
        check_crossing_switches(program, vert, horz)
        check_cars_move(program)
        check_pause(program)
        wait_for_score(program, program.line_count())

        program.key("Escape")
        menu_shot = h.wait_until(lambda: (lambda s: s if shows(s, menu, needed=0.7) else None)(
            program.shot()), 3)
        assert menu_shot is not None, "Escape in the game did not lead back to the menu"
        time.sleep(0.2)
        yellow = h.count_pixels(program.shot(), *SCORE_AREA, h.is_yellow)
        assert yellow >= yellow_before + 15, (
            f"no yellow score on the menu ({yellow} yellow pixels, {yellow_before} before)")

        start = program.line_count()
        program.key("y")
        check_game_start(program, start)
        time.sleep(0.5)
        program.key("Escape")
        assert h.wait_until(lambda: shows(program.shot(), menu, needed=0.7), 3), "no menu"
        time.sleep(0.2)
        program.key("Escape")
        status = program.wait_exit(3)
        assert status == 0, f"exit status {status}"
        assert program.texts().count("Starting game") == 2, program.texts()


if __name__ == "__main__":
    EXE = h.exe_from_argv()
    BUILD = h.build_dir_of(EXE)
    sys.exit(h.run_cases([{"name": "timed game, lives game, quit from the menu"}], journey))
