"""A player's gamepad on the desktop game, started as ./scripts/play starts it: the crossings
command of the build tree, which puts the game on sdl12-compat with its own settings, under Xvfb.
The pads are virtual SDL 2 joysticks with an Xbox pad's buttons that a preloaded library
(tests/pad_preload.cpp) plugs into the game's process, one there before the game starts and one
plugged in while it runs, driven by the lines this script writes to a FIFO. SDL 2 knows them as
game controllers by the mapping given in SDL_GAMECONTROLLERCONFIG, as a player gives one for a pad
that SDL 2 does not know. Each press is held until the game shows or says what it did, then let
go.

With the first pad: B starts a timed game, the d-pad's up and down and X and Y switch the four
crossings, Start pauses and resumes. The second pad is plugged in (the game opens the pads
afresh, and the first one still pauses and resumes), the first unplugged, and with the second:
Start pauses and resumes, Back ends the game, and Back at the menu quits with status 0."""

import ctypes
import errno
import os
import sys
import time

import harness as h

# The mapping of the pads' kind, after its GUID: an Xbox pad's buttons as Linux numbers them, the
# d-pad as a hat.
MAPPING = ("Test Pad,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,"
           "guide:b8,leftstick:b9,rightstick:b10,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,"
           "leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,righttrigger:a5")
BUTTONS, AXES, HATS = 11, 6, 1
# The pads' own numbers, which the mapping names.
RAW = {"B": 1, "X": 2, "Y": 3, "Back": 6, "Start": 7}
HAT_CENTRED, HAT_UP, HAT_DOWN = 0, 1, 4
# Which control switches which crossing.
SWITCHES = [
    {"control": ("hat", HAT_UP), "name": "d-pad up", "crossing": 0},
    {"control": ("button", RAW["X"]), "name": "X", "crossing": 1},
    {"control": ("hat", HAT_DOWN), "name": "d-pad down", "crossing": 2},
    {"control": ("button", RAW["Y"]), "name": "Y", "crossing": 3},
]


class Pads:
    """The writing end of the preloaded library's FIFO."""

    def __init__(self, path, program):
        deadline = time.monotonic() + h.WAIT_S
        while True:
            try:
                # Without a reader yet (the game still starting), opening fails at once.
                self.fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
                break
            except OSError as error:
                if error.errno != errno.ENXIO or time.monotonic() > deadline:
                    raise
                assert program.proc.poll() is None, "the game ended before it read its pads"
                time.sleep(0.05)
        os.set_blocking(self.fd, True)

    def send(self, line):
        os.write(self.fd, (line + "\n").encode())

    def set(self, pad, control, down):
        kind, value = control
        if kind == "hat":
            self.send(f"hat {pad} {value if down else HAT_CENTRED}")
        else:
            self.send(f"button {pad} {value} {1 if down else 0}")

    def hold_until(self, pad, control, done, what):
        """Holds the control down until done() answers, then lets it go; returns the answer."""
        self.set(pad, control, True)
        try:
            answer = h.wait_until(done, h.WAIT_S)
        finally:
            self.set(pad, control, False)
        assert answer, f"pad {pad}: {what}"
        return answer

    def close(self):
        os.close(self.fd)


class _Guid(ctypes.Structure):
    _fields_ = [("data", ctypes.c_ubyte * 16)]


def pad_guid():
    """The GUID that SDL 2 gives the preloaded library's pads, asked of SDL 2 here as a player
    asks it of a pad (sdl2-jstest --list), with the check value of bytes 2 and 3 left out, as
    mappings give it."""
    sdl2 = ctypes.CDLL("libSDL2-2.0.so.0")
    sdl2.SDL_JoystickGetDeviceGUID.restype = _Guid
    index = sdl2.SDL_JoystickAttachVirtual(0, AXES, BUTTONS, HATS)
    assert index >= 0, "SDL 2 makes no virtual joystick"
    text = ctypes.create_string_buffer(33)
    sdl2.SDL_JoystickGetGUIDString(sdl2.SDL_JoystickGetDeviceGUID(index), text, len(text))
    sdl2.SDL_JoystickDetachVirtual(index)
    guid = text.value.decode()
    return guid[:4] + "0000" + guid[8:]


def picture(name):
    return h.load_picture(os.path.join(BUILD, "data", "images", name))


def line_from(program, pattern, start):
    """A test for done(): whether a line matching pattern came at index start or later."""
    def seen():
        try:
            program.wait_line(pattern, 0, start)
            return True
        except AssertionError:
            return False
    return seen


def pause_and_resume(pads, pad, program):
    """Start stops the game (two shots alike, no car made), Start again lets it run on (the
    picture moves again: the cars, the clock)."""
    start = ("button", RAW["Start"])
    still = pads.hold_until(pad, start, lambda: h.wait_still(program),
                            "Start did not pause the game")
    pads.hold_until(pad, start, lambda: program.shot().data != still.data,
                    "Start did not resume the game")


def session(_case):
    with h.temp_dir("crossings-gamepad-") as tmp, h.XServer() as x:
        control = os.path.join(tmp, "pads")
        os.mkfifo(control)
        env = {"LD_PRELOAD": PRELOAD, "CROSSINGS_PAD_CONTROL": control,
               "SDL_GAMECONTROLLERCONFIG": f"{pad_guid()},{MAPPING}", "LD_LIBRARY_PATH": None}
        with h.Program(COMMAND, tmp, x, env) as program:
            pads = Pads(control, program)
            try:
                play(program, pads)
            finally:
                pads.close()


def play(program, pads):
    vert, horz = picture("roadvert.png"), picture("roadhorz.png")
    menu = h.menu_picture(BUILD)
    h.wait_menu(program, menu)
    assert program.scale() > 1, "the window is not scaled: the game is not on sdl12-compat"
    since = program.line_count()
    pads.hold_until(0, ("button", RAW["B"]), line_from(program, r"^Starting game$", since),
                    "B did not start a game")
    program.wait_line(r"^Set up roads$", h.WAIT_S, since)

    for switch in SWITCHES:
        k = switch["crossing"]
        assert h.wait_until(lambda: h.tile_shows(program.shot(), k, horz), h.WAIT_S), (
            f"crossing {k} does not start horizontal")
        pads.hold_until(0, switch["control"], lambda: h.tile_shows(program.shot(), k, vert),
                        f"{switch['name']} did not switch crossing {k}")
        print(f"     {switch['name']} switched crossing {k}", flush=True)
    pause_and_resume(pads, 0, program)

    # A second pad comes: the game opens its pads afresh, the first one still acts.
    pads.send("attach")
    pause_and_resume(pads, 0, program)
    # The first goes: the second is the game's pad now.
    pads.send("detach 0")
    pause_and_resume(pads, 1, program)
    print("     the pad plugged in while the game ran pauses and resumes it", flush=True)

    back = ("button", RAW["Back"])
    pads.hold_until(1, back, lambda: h.shows_menu(program.shot(), menu),
                    "Back did not end the game")
    # Held until the program has ended: the pads end with its process.
    pads.set(1, back, True)
    status = program.wait_exit()
    assert status == 0, f"ended with status {status}"


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: gamepad.py PATH/TO/bin/crossings PATH/TO/pad_preload.so")
    COMMAND, PRELOAD = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    BUILD = os.path.dirname(os.path.dirname(COMMAND))
    compat = os.environ.get("CROSSINGS_E2E_PAD_SDL12COMPAT", "")
    if not os.path.isfile(os.path.join(compat or "/nowhere", "libSDL-1.2.so.0")):
        print(f"skipped: sdl12-compat is not installed in {compat!r}", flush=True)
        sys.exit(h.SKIPPED)
    sys.exit(h.run_cases([{"name": "a whole game with two gamepads"}], session))
