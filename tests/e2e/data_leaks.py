"""The real program playing 1,100 games in one run, with every data file missing, empty or cut
to a few bytes, under a limit of 64 open descriptors: it must get through every game and quit
with status 0, holding as many descriptors at the end as after its first game, and no more
resident memory than a little over what it held then. A loader that kept a descriptor or a few
kB on each game would run out of descriptors, or show in the memory, long before the end."""

import ctypes
import os
import sys
import time

import harness as h

GAMES = 1100
DESCRIPTOR_LIMIT = 64
# Games after which the first figures are taken: by then every loader has run once.
MEASURE_AFTER = 1
# What the resident size may grow by over the run: the heap settling, not a leak (4.6 kB a game,
# the music's, comes to 5 MB over the run).
RESIDENT_SLACK_KB = 1024
# How often a start key is pressed again while the game before is still ending.
RETRY_S = 0.05


def missing(path):
    os.remove(path)


def empty(path):
    open(path, "wb").close()


def short(path):
    """Cut to 11 bytes: less than any loader's header, and than the 12 bytes the mixer reads."""
    with open(path, "r+b") as stream:
        stream.truncate(11)


class Keys:
    """Key presses through the X server's test extension, from this process: a thousand games
    need a few thousand presses, too many to start a program for each."""

    def __init__(self, display_name):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display_name.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {display_name}")

    def tap(self, name):
        code = self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.x11.XFlush(self.dpy)

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


def descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS in /proc/PID/status")


def start_next_game(program, keys):
    """Presses B until the program says a game has started and been set up; a press made while
    the game before is still ending is that game's, so it is made again."""
    start = program.line_count()
    deadline = time.monotonic() + h.WAIT_S
    while True:
        keys.tap("b")
        try:
            index = program.wait_line(r"^Starting game$", RETRY_S, start)
            break
        except AssertionError:
            if time.monotonic() > deadline or program.proc.poll() is not None:
                raise
    program.wait_line(r"^Set up roads$", h.WAIT_S, index)


def check(case):
    spoil = case["spoil"]
    with h.temp_dir("crossings-leaks-") as tmp, h.XServer() as x:
        h.copy_data(BUILD, tmp)
        for name in h.DATA_FILES:
            spoil(os.path.join(tmp, "data", name))
        command = ["sh", "-c", f'ulimit -n {DESCRIPTOR_LIMIT} && exec "$@"', "sh", EXE]
        with h.Program(command, tmp, x) as program:
            program.window()
            keys = Keys(x.display)
            try:
                pid = program.proc.pid
                first = None
                for game in range(1, GAMES + 1):
                    start_next_game(program, keys)
                    # Figures are taken with the same screen up each time: a game just set up.
                    if game == MEASURE_AFTER + 1:
                        first = descriptors(pid), resident_kb(pid)
                    keys.tap("Escape")
                last = descriptors(pid), resident_kb(pid)
            finally:
                keys.close()
            status = h.quit_from_menu(program, None)
        assert status == 0, f"exit status {status}; stderr: {program.stderr[-500:]!r}"
        print(f"  {case['name']}: after game {MEASURE_AFTER} {first[0]} descriptors, "
              f"{first[1]} kB resident; after game {GAMES - 1} {last[0]} descriptors, "
              f"{last[1]} kB", flush=True)
        assert last[0] == first[0], f"descriptors went from {first[0]} to {last[0]}"
        assert last[1] - first[1] <= RESIDENT_SLACK_KB, \
            f"resident memory grew from {first[1]} kB to {last[1]} kB"


CASES = [{"name": f"every data file {spoil.__name__}", "spoil": spoil}
         for spoil in (missing, empty, short)]

if __name__ == "__main__":
    EXE = h.exe_from_argv()
    BUILD = h.build_dir_of(EXE)
    sys.exit(h.run_cases(CASES, check, workers=3))
