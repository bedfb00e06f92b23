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
# Where the status line's score stands, before the clock or the lives: no road runs under it.
SCORE_TEXT = (0, 0, 60, 15)
STATUS_TEXT = (200, 20, 100)


def picture(name):
    return h.load_picture(os.path.join(BUILD, "data", "images", name))


def shows(shot, pic, x=0, y=0, needed=0.9, step=1):
    return h.match_fraction(shot, pic, x, y, step) >= needed


def tile_shows(program, pic):
    return h.tile_shows(program.shot(), 0, pic)


def check_splash_then_menu(program, splash, menu):
    """The splash picture shows first and gives way to the menu picture 2.1 s later. Each shot is
    noted with the times it was asked for and came back, so the splash's real length lies
    between two bounds whatever the machine's speed: at least as long as the first menu shot's
    return less the last splash-less shot's start, at most as long as the last menu-less shot's
    start less the first splash shot's return."""
    program.window()
    before_splash = program.started
    seen_splash = last_without_menu = seen_menu = None
    deadline = time.monotonic() + h.WAIT_S
    while seen_menu is None and time.monotonic() < deadline:
        asked = time.monotonic()
        shot = program.shot()
        back = time.monotonic()
        if seen_splash is None:
            if shows(shot, splash, step=3):
                seen_splash, last_without_menu = back, asked
            else:
                before_splash = asked
        elif shows(shot, menu, step=3):
            seen_menu = back
        else:
            last_without_menu = asked
    assert seen_splash is not None, "the splash picture never showed"
    assert seen_menu is not None, "the menu picture never showed after the splash"
    longest = seen_menu - before_splash
    shortest = last_without_menu - seen_splash
    print(f"     splash shown for {shortest:.2f} to {longest:.2f} s", flush=True)
    # At least the splash's 2.1 s; at most that and a generous allowance for loading the menu
    # on a busy machine.
    assert longest >= h.SPLASH_S - 0.05, f"the splash lasted at most {longest:.2f} s"
    assert shortest <= h.SPLASH_S + 2.0, f"the splash lasted at least {shortest:.2f} s"


def check_game_start(program, start):
    expected = [r"^Starting game$", r"^Loaded images$", r"^Set up roads$", r"^Created car 0 at "]
    index = start
    for pattern in expected:
        index = program.wait_line(pattern, h.WAIT_S, index) + 1


def check_crossing_switches(program, vert, horz):
    assert tile_shows(program, horz), "top-left crossing does not start horizontal"
    program.key("Up")
    assert h.wait_until(lambda: tile_shows(program, vert), h.WAIT_S), "Up did not switch the crossing"
    program.key("Up")
    assert h.wait_until(lambda: tile_shows(program, horz), h.WAIT_S), (
        "a second Up did not switch back")


def check_cars_move(program):
    """The playfield changes while two more cars are created: 40 frames or more of traffic."""
    first = program.shot()
    since = program.line_count()
    program.wait_line(r"^Created car ", h.WAIT_S, program.wait_line(r"^Created car ", h.WAIT_S,
                                                                    since) + 1)
    moved = h.differing_pixels(first, program.shot(), 0, PLAYFIELD_TOP)
    assert moved > 20, f"only {moved} playfield pixels changed in 40 frames"


def check_pause(program, menu):
    """Space freezes the picture and the traffic; plus, minus and Escape do nothing to it (their
    effect on the volume is sound.py's to hear); Space again lets the same game go on."""
    first = h.pause(program)
    before = program.line_count()
    # The pause is watched for a while: nothing may change however long it lasts.
    time.sleep(1.5)
    second = program.shot()
    changed = h.differing_pixels(first, second)
    assert changed == 0, f"{changed} pixels changed while paused"
    new = [t for t in program.texts(before) if t.startswith("Created car")]
    assert not new, f"cars were created while paused: {new}"
    program.key("plus", "minus", "Escape")
    # Whatever the keys had done would show within the time the pause is watched for.
    time.sleep(1.5)
    changed = h.differing_pixels(second, program.shot())
    assert changed == 0, f"{changed} pixels changed after plus, minus and Escape in the pause"
    program.key("space")
    program.wait_line(r"^Created car ", h.WAIT_S, before)
    shot = program.shot()
    assert h.differing_pixels(second, shot, 0, PLAYFIELD_TOP) > 0, "still frozen"
    assert not h.shows_menu(shot, menu), "Escape in the pause ended the game"
    assert "Starting game" not in program.texts(before), (
        f"another game started over the pause: {program.texts(before)}")


def score_text(program):
    """The status line's score as the window shows it, or None while no status line shows."""
    area = program.shot().crop(*SCORE_TEXT)
    return area.data if h.count_pixels(area, 0, 0, area.width, area.height,
                                       lambda p: h.close(p, STATUS_TEXT)) else None


def wait_for_score(program, before):
    """Waits until the status line's score is no longer the one it showed at the start (the
    first horizontal car needs over 300 frames to cross)."""
    assert h.wait_until(lambda: score_text(program) not in (None, before), 3 * h.WAIT_S, 0.2), (
        "no car scored")


def journey(_case):
    splash, menu = picture("quillworks.png"), picture("menu.png")
    vert, horz = picture("roadvert.png"), picture("roadhorz.png")
    with h.XServer() as x, h.Program(EXE, BUILD, x) as program:
        check_splash_then_menu(program, splash, menu)
        yellow_before = h.count_pixels(program.shot(), *SCORE_AREA, h.is_yellow)

        start = program.line_count()
        h.start_game(program, "b", menu)
        check_game_start(program, start)
        score_at_start = h.wait_until(lambda: score_text(program), h.WAIT_S)
        assert score_at_start is not None, "no status line in the game"
        check_crossing_switches(program, vert, horz)
        check_cars_move(program)
        check_pause(program, menu)
        wait_for_score(program, score_at_start)

        program.key("Escape")
        menu_shot = h.wait_menu(program, menu)
        yellow = h.count_pixels(menu_shot, *SCORE_AREA, h.is_yellow)
        assert yellow >= yellow_before + 15, (
            f"no yellow score on the menu ({yellow} yellow pixels, {yellow_before} before)")

        start = program.line_count()
        h.start_game(program, "y", menu)
        check_game_start(program, start)
        program.key("Escape")
        status = h.quit_from_menu(program, menu)
        assert status == 0, f"exit status {status}"
        assert program.texts().count("Starting game") == 2, program.texts()


if __name__ == "__main__":
    EXE = h.exe_from_argv()
    BUILD = h.build_dir_of(EXE)
    sys.exit(h.run_cases([{"name": "timed game, lives game, quit from the menu"}], journey))
