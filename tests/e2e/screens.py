"""The real program on X screens out of the ordinary: an 8-bit screen, on which sdl12-compat sets
no video mode and the crossings command starts the game again on classic SDL; a 3840x2160 screen,
on which the window's scale stays cheap to show; the second of two screens; fullscreen on
1920x1080, which shows the picture at the largest whole scale that fits, in black borders; and a
screen that RandR shrinks and grows while the game runs."""

import os
import subprocess
import sys

import desktop
import harness as h

EIGHT_BITS = ["1920x1080x8"]
UHD = ["3840x2160x24"]
TWO_SCREENS = ["3840x2160x24", "1024x768x24"]
FULL_HD = ["1920x1080x24"]
# The largest scale the game picks for itself on sdl12-compat.
MAX_SCALE = 5
FAILED_START = ["Error creating screen", "Init error"]
NORMAL_LINES = ("Starting game", "Loaded images", "Set up roads")


def sdl_library(program):
    """The SDL 1.2 that the program has loaded: "sdl12-compat", "classic" or None (none yet)."""
    with open(f"/proc/{program.proc.pid}/maps") as maps:
        libraries = maps.read()
    if "/sdl12-compat/libSDL-1.2.so" in libraries:
        return "sdl12-compat"
    return "classic" if "/libSDL-1.2.so" in libraries else None


def window_place(program, display):
    """The window's place on the screen and its size: x, y, width, height."""
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", program.window()],
                              env=dict(os.environ, DISPLAY=display), check=True,
                              capture_output=True, text=True).stdout
    place = dict(line.split("=", 1) for line in geometry.split())
    return int(place["X"]), int(place["Y"]), int(place["WIDTH"]), int(place["HEIGHT"])


def window_size(program, display):
    return window_place(program, display)[2:]


def check_eight_bits_command(_case):
    """The crossings command, with no library path of the player's, plays on classic SDL where
    sdl12-compat finds no renderer, and prints only a normal run's lines."""
    with h.XServer(screens=EIGHT_BITS) as x, h.Program(
            COMMAND, BUILD, x, {"LD_LIBRARY_PATH": None}) as program:
        # The window to press keys in is the one on classic SDL, not sdl12-compat's before.
        assert h.wait_until(lambda: sdl_library(program) == "classic", h.WAIT_S), (
            f"the game did not start again on classic SDL; output {program.texts()}")
        # sdl12-compat's window took the keyboard's focus when it showed and left it to nobody
        # when it went; without a window manager the new window must take it itself.
        subprocess.run(["xdotool", "windowfocus", program.window()], env=x.env(), check=True)
        # The menu's picture shows in a palette of 256 colours: the key is held until it counts.
        h.start_game(program, "b", None)
        program.wait_line(r"^Created car ")
        program.key("Escape")
        assert h.quit_from_menu(program, None) == 0
        stray = [t for t in program.texts() if t not in NORMAL_LINES and not h.CREATED_RE.match(t)]
        assert not stray, f"lines a normal run does not print: {stray}"


def check_eight_bits_fails(case):
    """Where the player chose the library path, or started the program itself, the refused video
    mode is reported as always, and the program ends."""
    exe = COMMAND if case["command"] else EXE
    with h.XServer(screens=EIGHT_BITS) as x, h.Program(
            exe, BUILD, x, {"LD_LIBRARY_PATH": h.SDL12COMPAT}) as program:
        status = program.wait_exit()
        assert (status, program.texts()) == (1, FAILED_START), (
            f"status {status}, output {program.texts()}")


def check_scale(case):
    """The window's scale on a 3840x2160 screen: at most 5x unless the player asks for more."""
    with h.XServer(screens=UHD) as x, desktop.start_program(x, case["env"]) as program:
        scale = case["scale"] if h.SDL12COMPAT else 1
        size = window_size(program, x.display)
        assert size == (h.SCREEN_W * scale, h.SCREEN_H * scale), (
            f"the window is {size[0]}x{size[1]}, not {scale}x")


def check_second_screen(_case):
    """Started on the second of two screens, the window fits the screen it opens on."""
    with h.XServer(screens=TWO_SCREENS) as x, h.Program(
            EXE, BUILD, x, {"DISPLAY": x.display + ".1"}) as program:
        # The screenshots of the harness are of the first screen: the window's showing is enough.
        program.window()
        on = [number for number in range(len(TWO_SCREENS))
              if subprocess.run(["xdotool", "search", "--screen", str(number), "--name",
                                 "^crossings$"], env=x.env(), capture_output=True,
                                text=True).stdout.split()]
        assert len(on) == 1, f"the window is on screens {on}"
        width, height, _ = (int(n) for n in TWO_SCREENS[on[0]].split("x"))
        size = window_size(program, x.display)
        assert size[0] <= width and size[1] <= height, (
            f"a {size[0]}x{size[1]} window on the {width}x{height} screen")
        assert size[0] <= h.SCREEN_W * MAX_SCALE, f"a {size[0]}x{size[1]} window"


def set_screen_mode(display, width, height):
    """Gives the X screen a new size through RandR, as a player's display settings do: the mode is
    added to Xvfb's one output first unless it has it."""
    env = dict(os.environ, DISPLAY=display)
    name = f"{width}x{height}"
    listed = subprocess.run(["xrandr"], env=env, check=True, capture_output=True,
                            text=True).stdout
    if not any(line.split()[:1] == [name] for line in listed.splitlines()):
        # Timings do not matter to Xvfb; only the size counts.
        subprocess.run(["xrandr", "--newmode", name, "60", str(width), str(width + 8),
                        str(width + 16), str(width + 24), str(height), str(height + 1),
                        str(height + 2), str(height + 3)], env=env, check=True)
        subprocess.run(["xrandr", "--addmode", "screen", name], env=env, check=True)
    subprocess.run(["xrandr", "--output", "screen", "--mode", name], env=env, check=True)


def check_screen_changes(case):
    """The screen changes size under the running game: each time the window takes the scale that
    case's steps give (the largest whole one that fits, never above start-up's, or the player's
    own), and but for the player's own scale lies wholly on the screen and shows the frame at that
    scale with sharp pixels."""
    with h.XServer(screens=FULL_HD) as x:
        if "start" in case:
            set_screen_mode(x.display, *case["start"])
        with desktop.start_program(x, case["env"]) as program:
            follow_screen(program, x, case)


def follow_screen(program, x, case):
    """Takes the screen through the case's sizes and checks the window after each."""
    frame = program.shot()
    for width, height, scale in case["steps"]:
        set_screen_mode(x.display, width, height)
        want = (h.SCREEN_W * scale, h.SCREEN_H * scale)
        fitted = h.wait_until(
            lambda: (lambda p: p if p[2:] == want else None)(window_place(program,
                                                                          x.display)),
            h.WAIT_S)
        place = window_place(program, x.display)
        assert fitted, (f"on {width}x{height} the window is {place[2]}x{place[3]}, not "
                        f"{want[0]}x{want[1]}")
        if not case["on_screen"]:
            # The player's own scale may reach past the screen, where no screenshot sees it.
            continue
        assert (place[0] >= 0 and place[1] >= 0 and place[0] + place[2] <= width and
                place[1] + place[3] <= height), (
            f"on {width}x{height} the window is at {place}, partly off the screen")
        shown = h.wait_until(lambda: (lambda s: s if s.data == frame.data else None)(
            program.shot()), h.WAIT_S, 0.2)
        assert shown, f"on {width}x{height} the window does not show the menu's frame"
        image = program.window_shot()
        assert image.blocks_uniform(scale), "some screen pixel is not one block of one colour"
    if case["on_screen"]:
        assert h.quit_from_menu(program, MENU) == 0
    else:
        program.key("Escape")
        assert program.wait_exit() == 0


def check_fullscreen(_case):
    """F11 on 1920x1080: the picture at 4x (1280x960) on sdl12-compat, 1x on classic SDL, in the
    middle, black around it and every pixel a sharp block; F11 again gives the window back."""
    with h.XServer(window_manager=True, screens=FULL_HD) as x, \
            desktop.start_program(x) as program:
        frame = program.shot()
        desktop.toggle(program, x, ["F11"], frame, True)
        desktop.toggle(program, x, ["F11"], frame, False)
        assert h.quit_from_menu(program, MENU) == 0


CASES = [
    {"name": "3840x2160: the window at 5x at most", "env": {}, "scale": MAX_SCALE,
     "check": check_scale},
    {"name": "the second of two screens: the window fits the screen it opens on",
     "check": check_second_screen},
    {"name": "fullscreen on 1920x1080 at the largest whole scale", "check": check_fullscreen},
]
if h.SDL12COMPAT:
    CASES += [
        {"name": "3840x2160: the player's own scale of 8 wins",
         "env": {"SDL12COMPAT_WINDOW_SCALING": "8"}, "scale": 8, "check": check_scale},
        {"name": "RandR: the window follows its screen from 1920x1080 down to 1366x768 and back",
         "env": {}, "on_screen": True,
         "steps": [(1366, 768, 2), (640, 480, 1), (1920, 1080, 4)],
         "check": check_screen_changes},
        {"name": "RandR: a screen that grows beyond start-up's leaves the window at its scale",
         "env": {}, "on_screen": True, "start": (1366, 768),
         "steps": [(1920, 1080, 2)], "check": check_screen_changes},
        {"name": "RandR: the player's own scale stays when the screen shrinks",
         "env": {"SDL12COMPAT_WINDOW_SCALING": "3"}, "on_screen": False,
         "steps": [(1366, 768, 3)], "check": check_screen_changes},
        {"name": "8 bits: the crossings command plays on classic SDL",
         "check": check_eight_bits_command},
        {"name": "8 bits: the crossings command with the player's own library path fails",
         "command": True, "check": check_eight_bits_fails},
        {"name": "8 bits: the program itself on sdl12-compat fails", "command": False,
         "check": check_eight_bits_fails},
    ]


if __name__ == "__main__":
    EXE = h.exe_from_argv()
    BUILD = h.build_dir_of(EXE)
    COMMAND = os.path.join(BUILD, "bin", "crossings")
    MENU = h.menu_picture(BUILD)
    desktop.EXE, desktop.BUILD, desktop.MENU = EXE, BUILD, MENU
    sys.exit(h.run_cases(CASES, lambda case: case["check"](case), workers=2))
