"""What a desktop player gets beyond the console's pad, on the real program under Xvfb: the window's
size and sharp pixels, fullscreen with F11 and Alt+Enter, clicks on the crossings and the menu's
rows, the splash that lets go of what was pressed during it, and the mouse pointer.

The window is compared with the 1x frame the game draws (under the same SDL), never with the
picture files, so new artwork changes nothing here."""

import os
import subprocess
import sys
import time

import harness as h

# Menu rows by their button's result: where to click on each (the middle of the row).
MENU_ROWS = {"timed": (160, 194), "lives": (160, 211), "quit": (160, 228)}
# The status line along the top of a game, and the colour of its text.
STATUS = (0, 0, h.SCREEN_W, 15)
STATUS_TEXT = (200, 20, 100)


def picture(name):
    return h.load_picture(os.path.join(BUILD, "data", "images", name))


def start_program(x, env=None, exe=None):
    """The program started and showing its menu."""
    program = h.Program(exe or EXE, BUILD, x, env)
    try:
        h.wait_menu(program, MENU)
    except BaseException:
        program.stop()
        raise
    return program


# The window: its size and whether each screen pixel is drawn as one sharp block.

WINDOW_CASES = [
    {"name": "window: the largest whole scale that fits, pixels sharp", "env": {},
     "scale": 3, "sharp": True},
    {"name": "window: the player's own scale wins", "env": {"SDL12COMPAT_WINDOW_SCALING": "2"},
     "scale": 2, "sharp": True},
    {"name": "window: the player's own smoothing wins",
     "env": {"SDL12COMPAT_SCALE_METHOD": "linear"}, "scale": 3, "sharp": False},
    # The command that ./scripts/play runs picks sdl12-compat by itself.
    {"name": "window: the build's crossings command runs on sdl12-compat",
     "env": {"LD_LIBRARY_PATH": ""}, "command": "bin/crossings", "scale": 3, "sharp": True},
]
# Classic SDL scales nothing: its window is the screen's own size.
CLASSIC_WINDOW_CASES = [{"name": "window: 320x240 on classic SDL"}]


def one_x_frame(x):
    """The menu's frame at 1x, as this SDL draws it."""
    with h.Program(EXE, BUILD, x, {"SDL12COMPAT_WINDOW_SCALING": "1"}) as program:
        h.wait_menu(program, MENU)
        return program.window_shot()


def check_window(case):
    with h.XServer() as x:
        if h.SDL12COMPAT is None:
            with start_program(x) as program:
                shot = program.window_shot()
                assert (shot.width, shot.height) == (h.SCREEN_W, h.SCREEN_H), (
                    f"the window is {shot.width}x{shot.height} on classic SDL, not 320x240")
            return
        frame = one_x_frame(x)
        assert (frame.width, frame.height) == (h.SCREEN_W, h.SCREEN_H)
        command = os.path.join(BUILD, case["command"]) if "command" in case else None
        with start_program(x, case["env"], command) as program:
            shot = program.window_shot()
            with open(f"/proc/{program.proc.pid}/maps") as maps:
                libraries = maps.read()
        assert os.path.join(h.SDL12COMPAT, "libSDL-1.2.so") in libraries, (
            "the game does not run on sdl12-compat")
        scale = case["scale"]
        assert (shot.width, shot.height) == (h.SCREEN_W * scale, h.SCREEN_H * scale), (
            f"the window is {shot.width}x{shot.height}, not {scale}x the 320x240 screen")
        if case["sharp"]:
            assert shot.blocks_uniform(scale), "some screen pixel is not one block of one colour"
            scaled = shot.sample(0, 0, shot.width, shot.height, h.SCREEN_W, h.SCREEN_H)
            assert scaled.data == frame.data, "the window does not show the 1x frame"
            assert shot.colours() == frame.colours()
        else:
            extra = len(shot.colours() - frame.colours())
            assert extra > 0, "the player's linear smoothing was not used"


# Fullscreen: the whole screen shows the frame in the middle, at the largest whole scale that fits
# (sdl12-compat) or at its own size (classic SDL), black around it and its pixels sharp.

def frame_area(desktop_w=h.DESKTOP_W, desktop_h=h.DESKTOP_H):
    if h.SDL12COMPAT is None:
        width, height = h.SCREEN_W, h.SCREEN_H
    else:
        fit = min(desktop_w // h.SCREEN_W, desktop_h // h.SCREEN_H)
        width, height = h.SCREEN_W * fit, h.SCREEN_H * fit
    return (desktop_w - width) // 2, (desktop_h - height) // 2, width, height


def border(screen):
    """The parts of the screen around the frame's fullscreen area."""
    left, top, width, height = frame_area(screen.width, screen.height)
    right, bottom = screen.width - left - width, screen.height - top - height
    return [screen.crop(0, 0, screen.width, top),
            screen.crop(0, top + height, screen.width, bottom),
            screen.crop(0, top, left, height), screen.crop(left + width, top, right, height)]


def in_fullscreen(x):
    return all(part.colours() <= {b"\0\0\0"} for part in border(x.screenshot()))


def fullscreen_shows(x, frame):
    """Whether the whole screen shows the frame in fullscreen: the frame in its area, each of its
    pixels one sharp block there, and black around it."""
    screen = x.screenshot()
    if not all(part.colours() <= {b"\0\0\0"} for part in border(screen)):
        return False
    area = frame_area(screen.width, screen.height)
    shown = screen.crop(*area)
    return (shown.blocks_uniform(area[2] // h.SCREEN_W) and
            shown.sample(0, 0, shown.width, shown.height, h.SCREEN_W, h.SCREEN_H).data ==
            frame.data)


def in_window(x):
    """Whether the desktop (white) shows around a window again."""
    return x.screenshot().pixel(h.DESKTOP_W - 1, h.DESKTOP_H - 1) == (255, 255, 255)


def toggle(program, x, keys, frame, fullscreen):
    """Presses keys and waits for fullscreen (or the window) to show the frame."""
    program.key(*keys)
    if fullscreen:
        done = h.wait_until(lambda: fullscreen_shows(x, frame), h.WAIT_S, 0.2)
    else:
        done = h.wait_until(lambda: in_window(x) and program.shot().data == frame.data,
                            h.WAIT_S, 0.2)
    state = "fullscreen" if fullscreen else "the window"
    assert done, f"{'+'.join(keys)} did not give {state} showing the frame"


def check_f11_on_menu(_case):
    with h.XServer(window_manager=True) as x, start_program(x) as program:
        frame = program.shot()
        toggle(program, x, ["F11"], frame, True)
        toggle(program, x, ["F11"], frame, False)
        assert h.quit_from_menu(program, MENU) == 0, "the menu did not quit after fullscreen"


def created_cars(program, since):
    return [t for t in program.texts(since) if t.startswith("Created car")]


def check_alt_enter_in_game(_case):
    """Alt+Enter toggles fullscreen and the game goes on; in the pause F11 does the same and the
    pause keeps its frame."""
    with h.XServer(window_manager=True) as x, h.Program(EXE, BUILD, x) as program:
        h.start_game(program, "b", MENU)
        for fullscreen in (True, False):
            program.key("alt+Return")
            state = in_fullscreen if fullscreen else in_window
            assert h.wait_until(lambda: state(x), h.WAIT_S, 0.2), (
                f"Alt+Enter did not {'enter' if fullscreen else 'leave'} fullscreen")
            # The game goes on: more cars come.
            program.wait_line(r"^Created car ", h.WAIT_S, program.line_count())
        frame = h.pause(program)
        before = program.line_count()
        toggle(program, x, ["F11"], frame, True)
        toggle(program, x, ["F11"], frame, False)
        assert not created_cars(program, before), "fullscreen ended the pause"
        program.key("space")
        program.wait_line(r"^Created car ", h.WAIT_S, before)


# Alt+Enter pressed this many times at once.
BURST_PRESSES = 400
BURST_DELAY_MS = 5


def burst_keys():
    """xdotool's words for the presses. On sdl12-compat each press of Alt+Enter is whole. Classic
    SDL moves its window into another when it toggles fullscreen, and a key pressed meanwhile may
    reach another window: the X server then sends the window a Return with Alt held but not the
    press of Alt, and SDL gives that Return as one alone. So on classic SDL, Alt stays held
    through the presses of Return, as a player presses Alt+Enter again and again."""
    if h.SDL12COMPAT is not None:
        return ["key", "--delay", str(BURST_DELAY_MS)] + ["alt+Return"] * BURST_PRESSES
    return (["keydown", "alt", "key", "--delay", str(BURST_DELAY_MS)] +
            ["Return"] * BURST_PRESSES + ["keyup", "alt"])


PROBE_LINE = "probe: music paused"
# How long the game may take to work through the presses' toggles.
BURST_WAIT_S = 4 * h.WAIT_S


def probe_lines(program):
    """The probe's lines so far: one for each time the game paused its music."""
    return [line for line in program.stderr.decode(errors="replace").splitlines()
            if line == PROBE_LINE]


def check_alt_enter_burst(_case):
    """Alt+Enter pressed hundreds of times at once in a game only toggles fullscreen: the game
    never pauses, as its music, paused in every pause, tells through the probe before SDL_mixer.
    Space afterwards pauses it once, so the probe is seen to count."""
    probe = os.path.join(BUILD, "music_probe.so")
    with h.XServer(window_manager=True) as x, h.Program(EXE, BUILD, x,
                                                        {"LD_PRELOAD": probe}) as program:
        h.start_game(program, "b", MENU)
        subprocess.run(["xdotool"] + burst_keys(), env=x.env(), check=True)
        # The game has taken the presses once it goes on after them: each toggle waits for the
        # window manager, so on a busy machine that takes minutes, and a pause the probe reports
        # ends the wait at once. Classic SDL loses a few of the presses around its toggles, so
        # fullscreen may be on or off at the end: F11 brings the window back where it is off.
        after = program.line_count()
        went_on = h.wait_until(
            lambda: created_cars(program, after) or probe_lines(program), BURST_WAIT_S, 0.2)
        assert not probe_lines(program), "the game paused during the Alt+Enter presses"
        assert went_on, f"the game did not go on within {BURST_WAIT_S} s of the Alt+Enter presses"
        if not in_window(x):
            program.key("F11")
            assert h.wait_until(lambda: in_window(x), h.WAIT_S, 0.2), "F11 gave no window"
        h.pause(program)
        program.stop()
        program.err_reader.join(h.WAIT_S)
    pauses = probe_lines(program)
    assert len(pauses) == 1, (f"{len(pauses) - 1} pauses during the Alt+Enter presses"
                              if pauses else "the probe saw no pause, not even Space's")


# Clicks: a crossing's tile in a game, a row on the menu; nothing else.

def check_click_crossings(_case):
    """Each crossing in a game of its own: a switch waits until no car is in the crossing, and
    a game that a busy machine has played for long has more cars and less time left."""
    vert, horz = picture("roadvert.png"), picture("roadhorz.png")
    with h.XServer() as x, h.Program(EXE, BUILD, x) as program:
        for k, (tx, ty) in enumerate(h.TILES):
            if k > 0:
                program.key("Escape")
            started = h.start_game(program, "b", MENU)
            program.wait_line(r"^Created car ", h.WAIT_S, started)
            assert h.wait_until(lambda: all(h.tile_shows(program.shot(), j, horz)
                                            for j in range(len(h.TILES))), h.WAIT_S), (
                "the crossings do not start horizontal")
            centre = (tx + h.TILE_W // 2, ty + h.TILE_H // 2)
            program.click(*centre)
            assert h.wait_until(lambda: h.tile_shows(program.shot(), k, vert), h.WAIT_S), (
                f"a click on crossing {k} did not switch it")
            program.click(*centre)
            assert h.wait_until(lambda: h.tile_shows(program.shot(), k, horz), h.WAIT_S), (
                f"a second click on crossing {k} did not switch it back")


def status_text(program):
    """Where the status line's text is, as a set of points (cars may drive under it)."""
    strip = program.shot().crop(*STATUS)
    return {(px, py) for py in range(strip.height) for px in range(strip.width)
            if h.close(strip.pixel(px, py), STATUS_TEXT)}


def status_changes(program):
    """Whether the status line's text changes while two more cars are created, 40 frames or more
    within the game's first 250 (the timed game's clock loses a second every 40 frames; a lives
    game shows the same until a car scores or a life is lost, neither of which can happen
    before the 250th frame)."""
    program.wait_line(r"^Created car 0 at ")
    first = h.wait_until(lambda: status_text(program), h.WAIT_S)
    assert first, "no status line in the game"
    since = program.line_count()
    program.wait_line(r"^Created car ", h.WAIT_S, program.wait_line(r"^Created car ", h.WAIT_S,
                                                                    since) + 1)
    return status_text(program) != first


ROW_CASES = [{"name": f"a click on the menu's {row} row", "row": row} for row in MENU_ROWS]


def check_menu_row(case):
    with h.XServer() as x, start_program(x) as program:
        # One click, made the moment the menu shows, must count.
        start = program.line_count()
        program.click(*MENU_ROWS[case["row"]])
        if case["row"] == "quit":
            status = program.wait_exit()
            assert status == 0, f"exit status {status}"
            assert "Starting game" not in program.texts()
            return
        program.wait_line(r"^Set up roads$", h.WAIT_S, start)
        timed = status_changes(program)
        assert timed == (case["row"] == "timed"), (
            f"the {case['row']} row started a {'timed' if timed else 'lives'} game")


def check_clicks_elsewhere(_case):
    """Clicks off the rows and tiles, and other mouse buttons, do nothing; in a game, neither do
    clicks where the menu's rows were."""
    horz, vert = picture("roadhorz.png"), picture("roadvert.png")
    with h.XServer() as x, start_program(x) as program:
        program.click(160, 60)
        program.click(160, 140)
        program.click(*MENU_ROWS["timed"], button=3)
        program.click(*MENU_ROWS["quit"], button=2)
        # The menu takes its input in order: Y, pressed after the clicks, must be the first
        # thing it acts on, and start a lives game.
        h.start_game(program, "y", MENU)
        assert program.texts().count("Starting game") == 1, "a click off the rows started a game"
        assert not status_changes(program), "a click off the rows started a timed game"
        before = program.line_count()
        spots = [MENU_ROWS["quit"], MENU_ROWS["lives"], (40, 60), (160, 92), (145, 150)]
        for spot in spots:
            program.click(*spot)
        tx, ty = h.TILES[0]
        program.click(tx + h.TILE_W // 2, ty + h.TILE_H // 2, button=3)
        # A click on the last crossing, after the others, switches it; by then the game has
        # taken every click before.
        tx, ty = h.TILES[3]
        program.click(tx + h.TILE_W // 2, ty + h.TILE_H // 2)
        shot = h.wait_until(lambda: (lambda s: s if h.tile_shows(s, 3, vert) else None)(
            program.shot()), h.WAIT_S)
        assert shot is not None, "a click on the last crossing did not switch it"
        for k in range(len(h.TILES) - 1):
            assert h.tile_shows(shot, k, horz), f"a click elsewhere switched crossing {k}"
        assert program.proc.poll() is None and "Starting game" not in program.texts(before)
        program.wait_line(r"^Created car ", h.WAIT_S, before)


# The splash reads nothing: a key pressed and let go then is gone, one still held acts.

def check_escape_on_splash(_case):
    with h.XServer() as x, h.on_splash(EXE, BUILD, x, SPLASH,
                                        lambda p: p.key("Escape")) as program:
        # The menu shows and stays: it starts the game asked for next, so Escape never reached it.
        h.start_game(program, "y", MENU)
        program.key("Escape")
        assert h.quit_from_menu(program, MENU) == 0


def check_key_held_from_splash(_case):
    with h.XServer() as x, h.on_splash(EXE, BUILD, x, SPLASH, lambda p: p.key_down("b"),
                                        lambda p: p.key_up("b")) as program:
        try:
            program.wait_line(r"^Starting game$")
        finally:
            program.key_up("b")


def check_tap_as_the_menu_shows(_case):
    """A key tapped the moment the menu's picture shows counts."""
    with h.XServer() as x, start_program(x) as program:
        start = program.line_count()
        program.key("b")
        program.wait_line(r"^Starting game$", h.WAIT_S, start)


# The pointer: hidden until the mouse moves over the window, hidden again after 2 s without
# movement or at a key.

def check_pointer(_case):
    """The times are bounds that hold on any machine: the movement reaches the program no sooner
    than it is sent, and the pointer's state is read some time between asking and the answer."""
    with h.XServer() as x, start_program(x) as program:
        shown = lambda: h.pointer_visible(x.display)
        assert not shown(), "the pointer shows on the menu before the mouse moved"
        moved = time.monotonic()
        program.point_at(50, 50)
        assert h.wait_until(shown, h.WAIT_S), "the pointer did not show when the mouse moved"
        # The pointer's 2 s is what is tested: a second on, it must still show when the answer
        # comes back within 2 s of the movement.
        time.sleep(1.0)
        still = shown()
        if time.monotonic() - moved < 1.95:
            assert still, "the pointer hid within 2 s of the last movement"
        assert h.wait_until(lambda: not shown(), h.WAIT_S), "the pointer did not hide again"
        idle = time.monotonic() - moved
        assert idle >= 2.0, f"the pointer hid {idle:.2f} s after the movement"
        program.point_at(60, 60)
        assert h.wait_until(shown, h.WAIT_S), "the pointer did not show on the next movement"
        program.key("a")
        assert h.wait_until(lambda: not shown(), h.WAIT_S), "a key did not hide the pointer"


CASES = ([dict(case, check=check_window)
          for case in (CLASSIC_WINDOW_CASES if h.SDL12COMPAT is None else WINDOW_CASES)] +
         [{"name": "F11 on the menu: fullscreen and back", "check": check_f11_on_menu},
          {"name": "Alt+Enter in a game, F11 in the pause: fullscreen, no pause",
           "check": check_alt_enter_in_game},
          {"name": "hundreds of Alt+Enter presses at once in a game: no pause",
           "check": check_alt_enter_burst},
          {"name": "a click on each crossing switches it", "check": check_click_crossings}] +
         [dict(case, check=check_menu_row) for case in ROW_CASES] +
         [{"name": "clicks elsewhere do nothing", "check": check_clicks_elsewhere},
          {"name": "Escape on the splash does not quit", "check": check_escape_on_splash},
          {"name": "a key held from the splash into the menu acts",
           "check": check_key_held_from_splash},
          {"name": "a key tapped as the menu shows acts", "check": check_tap_as_the_menu_shows},
          {"name": "the pointer shows on movement and hides again", "check": check_pointer}])


if __name__ == "__main__":
    EXE = h.exe_from_argv()
    BUILD = h.build_dir_of(EXE)
    MENU = h.menu_picture(BUILD)
    SPLASH = picture("quillworks.png")
    sys.exit(h.run_cases(CASES, lambda case: case["check"](case), workers=2))
