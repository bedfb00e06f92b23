"""The real program in bad surroundings: every data file missing, cut short, full of random bytes,
a directory or a FIFO in turn; music that crashed the mixer or kept its file open; a picture
claiming 16000x16000 pixels; jingles at rates and channel counts SDL cannot convert; jingles, music and a font of hundreds of MiB; no data directory at all;
no sound device; no usable video driver; no display; standard output a pipe that closes early, or
closed from the start. Where it can start it must get through the splash, a game and the menu,
playing frames, and exit with status 0; where it cannot, it must say "Init error" and exit with
status 1."""

import os
import random
import shutil
import struct
import sys
import threading
import zlib

import harness as h


def missing(path):
    os.remove(path)


def truncated(path):
    with open(path, "r+b") as stream:
        stream.truncate(os.path.getsize(path) // 2)


def random_bytes(path):
    size = os.path.getsize(path)
    with open(path, "wb") as stream:
        stream.write(random.Random(os.path.basename(path)).randbytes(size))


def directory(path):
    os.remove(path)
    os.mkdir(path)


def fifo(path):
    os.remove(path)
    os.mkfifo(path)


def no_data_dir(path):
    shutil.rmtree(path)


HUGE_SIDE = 16000
_huge_png = []
_huge_png_lock = threading.Lock()


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def huge_png(path):
    """A whole, valid 16000x16000 RGB picture of a few MB: noise at the top, black below."""
    with _huge_png_lock:
        if not _huge_png:
            rng = random.Random(HUGE_SIDE)
            packer = zlib.compressobj(1)
            rows = [packer.compress(b"\0" + rng.randbytes(HUGE_SIDE * 3)) for _ in range(64)]
            black = b"\0" * (1 + HUGE_SIDE * 3)
            rows += [packer.compress(black) for _ in range(HUGE_SIDE - 64)]
            rows.append(packer.flush())
            header = struct.pack(">IIBBBBB", HUGE_SIDE, HUGE_SIDE, 8, 2, 0, 0, 0)
            _huge_png.append(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
                             + png_chunk(b"IDAT", b"".join(rows)) + png_chunk(b"IEND", b""))
    with open(path, "wb") as stream:
        stream.write(_huge_png[0])


def huge_bmp(path):
    """A run-length coded BMP of about 1 kB claiming 16000x16000 pixels, which SDL_image reads
    whole: a palette and the end-of-picture code, the rest left unset."""
    palette = bytes(256 * 4)
    pixels = b"\x00\x01"
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, HUGE_SIDE, HUGE_SIDE, 1, 8, 1, len(pixels), 2835,
                       2835, 256, 0)
    with open(path, "wb") as stream:
        stream.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info
                     + palette + pixels)


def wav_format(rate=None, channels=None):
    """A spoil that rewrites the jingle's format chunk with the given rate or channel count."""

    def spoil(path):
        with open(path, "rb") as stream:
            blob = bytearray(stream.read())
        fmt = blob.index(b"fmt ") + 8
        if channels is not None:
            blob[fmt + 2:fmt + 4] = struct.pack("<H", channels)
        if rate is not None:
            blob[fmt + 4:fmt + 8] = struct.pack("<I", rate)
        with open(path, "wb") as stream:
            stream.write(blob)

    return spoil


MIB = 1024 * 1024


def long_jingle(size_mib):
    """A spoil that makes the jingle a valid 8-bit mono WAV at 4 kHz of size_mib MiB, its sound
    a hole in a sparse file of a few kB on disk."""

    def spoil(path):
        size = size_mib * MIB
        header = (b"RIFF" + struct.pack("<I", size - 8) + b"WAVE" + b"fmt "
                  + struct.pack("<IHHIIHH", 16, 1, 1, 4000, 4000, 1, 8)
                  + b"data" + struct.pack("<I", size - 44))
        with open(path, "wb") as stream:
            stream.write(header)
            stream.truncate(size)

    spoil.__name__ = f"{size_mib} MiB"
    return spoil


def sparse_tail(size_mib):
    """A spoil that keeps the file's start and makes it size_mib MiB long with a hole."""

    def spoil(path):
        with open(path, "r+b") as stream:
            stream.truncate(size_mib * MIB)

    return spoil


REGRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz",
                           "regressions")


def kept_input(kind, name):
    """A spoil that puts the fuzzers' kept input of that kind and name in the file's place."""

    def spoil(path):
        shutil.copyfile(os.path.join(REGRESSIONS, kind, name), path)

    spoil.__name__ = name
    return spoil


def refused(name):
    return f"crossings: cannot load data/{name}"


JINGLE = "music/quill.wav"
MUSIC = "music/current.mod"
FONT = "font/font.ttf"

# Spoils after which the program names the file on standard error as one it cannot load.
NAMED_SPOILS = (missing, directory, fifo)

CASES = (
    [{"name": f"{spoil.__name__} {name}", "file": name, "spoil": spoil,
      "stderr": refused(name) if spoil in NAMED_SPOILS else None}
     for spoil in (missing, truncated, random_bytes, directory, fifo) for name in h.DATA_FILES]
    + [{"name": "16000x16000 PNG images/bg.png", "file": "images/bg.png", "spoil": huge_png,
        "stderr": refused("images/bg.png"), "memory": True},
       {"name": "16000x16000 BMP images/carup.png", "file": "images/carup.png",
        "spoil": huge_bmp, "stderr": refused("images/carup.png"), "memory": True}]
    + [{"name": f"jingle {label}", "file": JINGLE, "spoil": wav_format(**change),
        "stderr": refused(JINGLE)}
       for label, change in (("at 2 Hz", {"rate": 2}), ("at 0 Hz", {"rate": 0}),
                             ("at 20 MHz", {"rate": 20_000_000}),
                             ("with 0 channels", {"channels": 0}))]
    # SDL's loader read such a jingle whole and the mixer's conversion buffer wrapped (300 MiB,
    # 1 GiB) or held a GB for the whole run (64 MiB).
    + [{"name": f"jingle of {size} MiB", "file": JINGLE, "spoil": long_jingle(size),
        "stderr": refused(JINGLE), "memory": True} for size in (64, 300, 1024)]
    # The mixer crashed on these as music (a first chunk other than "fmt " freed twice, rates
    # and channels its conversion cannot take) or kept the file open (under 12 bytes).
    + [{"name": f"music {name}", "file": MUSIC, "spoil": kept_input("music", name),
        "stderr": refused(MUSIC)}
       for name in ("wav-junk-first.wav", "wav-0-hz.wav", "wav-1-hz.wav", "wav-0-channels.wav",
                    "aiff-0-hz.aiff", "aiff-1-hz.aiff", "aiff-0-channels.aiff", "empty",
                    "11-bytes")]
    + [{"name": f"{size} MiB {name}", "file": name, "spoil": sparse_tail(size),
        "stderr": refused(name) if name == MUSIC else None, "memory": True}
       for size, name in ((300, MUSIC), (300, FONT))]
    + [{"name": "no data directory", "file": "", "spoil": no_data_dir},
       {"name": "no sound device", "env": {"SDL_AUDIODRIVER": "no-such-driver"}},
       {"name": "output pipe closed after two lines", "stdout_lines": 2},
       {"name": "standard output closed", "closed_fds": (1,)},
       {"name": "standard input, output and error closed", "closed_fds": (0, 1, 2)},
       {"name": "no such video driver", "env": {"SDL_VIDEODRIVER": "no-such-driver"},
        "fails": True},
       {"name": "no X server", "env": {"SDL_VIDEODRIVER": "x11", "DISPLAY": ":bogus"},
        "fails": True}]
    # Without a display SDL 1.2 falls back on its terminal driver (sdl12-compat on SDL 2's
    # offscreen one); with TERM unset the curses under the terminal driver gives up.
    + [{"name": f"no display and no video driver, TERM {term or 'unset'}",
        "env": {"DISPLAY": None, "WAYLAND_DISPLAY": None, "TERM": term}, "fails": True}
       for term in ("xterm", None)]
    # An empty name names no driver: SDL picks one as if the variable were unset.
    + [{"name": "no display and an empty video driver name",
        "env": {"DISPLAY": None, "WAYLAND_DISPLAY": None, "SDL_VIDEODRIVER": ""}, "fails": True}]
)

# What a start-up failure may print: SDL itself refusing the driver, or (where SDL starts and only
# the video mode is refused, as under sdl12-compat) the screen's line first.
FAILURE_OUTPUTS = (["Init error"], ["Error creating screen", "Init error"])

# The only lines the program may print in a game: its progress lines.
ALLOWED = ("Starting game", "Loaded images", "Set up roads")


def check_startup_failure(case):
    with h.Program(EXE, BUILD, None, case["env"]) as program:
        status = program.wait_exit()
        assert status == 1, f"exit status {status}"
        assert program.texts() in FAILURE_OUTPUTS, f"output: {program.texts()}"


def on_sdl12compat(case):
    """The same case with the program on sdl12-compat, which picks its video driver otherwise."""
    env = dict(case["env"], LD_LIBRARY_PATH=SDL12COMPAT_DIR)
    return dict(case, name=case["name"] + " (sdl12-compat)", env=env)


def with_sdl12compat(cases):
    """The table, each start-up failure also on sdl12-compat where that is installed."""
    if not os.path.isfile(os.path.join(SDL12COMPAT_DIR or "/nowhere", "libSDL-1.2.so.0")):
        print("sdl12-compat is not installed (it is in DESKTOP_TEST_PACKAGES): its start-up"
              " failures are left out", flush=True)
        return list(cases)
    return list(cases) + [on_sdl12compat(case) for case in cases if case.get("fails")]


# Where the roads run (a little wider than their asphalt, which the cars never leave), the
# crossing tiles' corners and size, the status line's rows, and the most pixels a car covers.
ROADS_X = ((108, 142), (178, 212))
ROADS_Y = ((78, 108), (133, 163))
TILES = ((110, 80), (180, 80), (110, 135), (180, 135))
TILE_W, TILE_H = 31, 26
STATUS_ROWS = 20
CAR_PIXELS = 12 * 10

# A normal game peaks near 17 MB (100 MB under sdl12-compat); a 16000x16000 picture took 0.5 to
# 1.5 GB, its 16-bit copy alone being 512 MB.
PEAK_MB = 256


def on_road(x, y):
    return any(a <= x < b for a, b in ROADS_X) or any(a <= y < b for a, b in ROADS_Y)


def on_tile(x, y):
    return any(tx <= x < tx + TILE_W and ty <= y < ty + TILE_H for tx, ty in TILES)


def check_cleared(program):
    """Without a background every frame starts black: nothing of the menu shows off the roads,
    and the roads hold no more colour than the cars created so far can cover (no trails)."""
    cars = sum(1 for t in program.texts() if h.CREATED_RE.match(t))
    shot = program.shot()
    lit = [(x, y) for y in range(STATUS_ROWS, h.SCREEN_H) for x in range(h.SCREEN_W)
           if shot.pixel(x, y) != (0, 0, 0)]
    off_road = [p for p in lit if not on_road(*p)]
    assert not off_road, f"{len(off_road)} lit pixels off the roads, first {off_road[0]}"
    trails = sum(1 for p in lit if not on_tile(*p))
    assert trails <= cars * CAR_PIXELS, f"{trails} lit road pixels for {cars} cars"


def check_stderr(program, line):
    lines = program.stderr.decode(errors="replace").splitlines()
    assert line in lines, f"no {line!r} on standard error: {lines}"


def menu_of(case):
    """The menu's picture where the case leaves it whole, so that the menu can be seen; None
    where it is spoiled or gone."""
    return None if case.get("file") in ("images/menu.png", "") else MENU


def play_and_leave(program, case):
    """A timed game with a pause and the volume keys, left with Escape; then Escape on the menu."""
    menu = menu_of(case)
    h.start_game(program, "b", menu)
    program.wait_line(r"^Created car ")
    program.key("plus", "minus", "space")
    program.key("space", "Up", "x")
    # Frames after the pause: the game goes on.
    program.wait_line(r"^Created car ", h.WAIT_S, program.line_count())
    if case.get("file") == "images/bg.png":
        check_cleared(program)
    if case.get("memory"):
        peak = program.peak_memory_mb()
        assert peak <= PEAK_MB, f"peak resident memory {peak:.0f} MB"
    program.key("Escape")
    status = h.quit_from_menu(program, menu)
    assert status == 0, f"exit status {status}; stderr: {program.stderr[-500:]!r}"
    stray = [t for t in program.texts() if t not in ALLOWED and not h.CREATED_RE.match(t)]
    assert not stray, f"unexpected output lines: {stray}"
    assert program.texts().count("Starting game") == 1, program.texts()
    assert any(h.CREATED_RE.match(t) for t in program.texts()), "no frame played: no car created"
    if case.get("stderr"):
        check_stderr(program, case["stderr"])


def wait_changed(program, before):
    """Waits until the window no longer shows the shot before; returns the new shot."""
    shot = h.wait_until(lambda: (lambda s: s if s.data != before.data else None)(program.shot()),
                        h.WAIT_S)
    assert shot is not None, "no frame played: the screen stood still"
    return shot


def check_closed_fds_lead_nowhere(program, case):
    """Each standard descriptor the program started without leads to /dev/null while it plays,
    so what it writes there reaches no file or connection it opened itself."""
    for fd in case.get("closed_fds", ()):
        target = os.readlink(f"/proc/{program.proc.pid}/fd/{fd}")
        assert target == "/dev/null", f"descriptor {fd} leads to {target}"


def play_unread(program, case):
    """A timed game whose output nobody reads beyond the lines the case allows: the game seen
    to start as the menu gives way, and frames seen as the screen changing (the clock, the
    cars), then Escape twice. Standard error, where it is open, stays empty."""
    menu = h.wait_menu(program, MENU)
    program.key("b")
    # The game set up and its first frame shown ("Set up roads" met the closed pipe then),
    # then more frames.
    wait_changed(program, wait_changed(program, menu))
    check_closed_fds_lead_nowhere(program, case)
    program.key("Escape")
    status = h.quit_from_menu(program, MENU)
    assert status == 0, f"exit status {status}; stderr: {program.stderr[-500:]!r}"
    if case.get("stdout_lines"):
        assert program.texts() == ["Starting game", "Loaded images"], program.texts()
    if 2 not in case.get("closed_fds", ()):
        assert program.stderr == b"", f"stderr: {program.stderr[-500:]!r}"


def check(case):
    if case.get("fails"):
        check_startup_failure(case)
        return
    with h.temp_dir("crossings-data-") as tmp, SERVERS.use() as x:
        h.copy_data(BUILD, tmp)
        if "spoil" in case:
            case["spoil"](os.path.join(tmp, "data", case["file"]))
        with h.Program(EXE, tmp, x, case.get("env"), case.get("stdout_lines"),
                       case.get("closed_fds", ())) as program:
            if "stdout_lines" in case or "closed_fds" in case:
                play_unread(program, case)
            else:
                play_and_leave(program, case)


if __name__ == "__main__":
    EXE = h.exe_from_argv()
    BUILD = h.build_dir_of(EXE)
    MENU = h.menu_picture(BUILD)
    SDL12COMPAT_DIR = os.environ.get("CROSSINGS_SDL12COMPAT_DIR")
    # Six workers, each with an X server of its own for all its cases.
    with h.ServerPerWorker() as SERVERS:
        status = h.run_cases(with_sdl12compat(CASES), check, workers=6)
    sys.exit(status)
