"""Shared helpers for the end-to-end tests: a private Xvfb, the real program under it on classic SDL
or on sdl12-compat, key presses, clicks, screenshots, the pointer, and a small runner for tables
of cases.

With CROSSINGS_E2E_SDL12COMPAT naming sdl12-compat's folder, the program runs on that library (put
first on its library path, as the installed crossings command does) with its own defaults for
the window; without it, on the classic SDL 1.2 it was built against."""

import concurrent.futures
import contextlib
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import traceback

SCREEN_W, SCREEN_H = 320, 240
SPLASH_S = 2.1
# The limit of every wait for what the program shows or says. A wait returns as soon as its
# answer comes, so a limit this long costs nothing on a fast machine and holds on a busy one.
WAIT_S = 60.0
# The limit of the wait for the game's window. On sdl12-compat under Xvfb the window comes once
# SDL 2 has set up its renderer (Mesa's software one there): 1 to 3 s on quiet cores, and more
# than a minute beside two busy loops and another game playing flat out on two cores.
WINDOW_WAIT_S = 3 * WAIT_S
# Every file the game reads below data/, in the order it first reads them.
DATA_FILES = [
    "images/quillworks.png", "music/quill.wav", "images/menu.png", "font/font.ttf",
    "music/current.mod", "images/bg.png", "images/carup.png", "images/cardown.png",
    "images/carleft.png", "images/carright.png", "images/roadvert.png", "images/roadhorz.png",
]
# A paused game stands still: two shots this far apart the same, and no car created between.
STILL_S = 0.5
# The X server's screen: large enough for sdl12-compat's 3x window with room for panels.
DESKTOP_W, DESKTOP_H = 1280, 1024
SDL12COMPAT = os.environ.get("CROSSINGS_E2E_SDL12COMPAT")
# The variables with which a player chooses sdl12-compat's window and pad layout.
SDL12COMPAT_SETTINGS = ("SDL12COMPAT_WINDOW_SCALING", "SDL12COMPAT_SCALE_METHOD",
                        "SDL12COMPAT_USE_GAME_CONTROLLERS")
SKIPPED = 77
# Channel difference allowed between a picture file and the screen: the game draws in 16 bits.
TOLERANCE = 10
CREATED_RE = re.compile(r"^Created car (\d+) at (-?\d+), (-?\d+) with direction (\d) on lane (\d)$")


class Image:
    """An RGB picture: width, height and bytes, three per pixel, row by row."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.data[i], self.data[i + 1], self.data[i + 2]

    def crop(self, x, y, w, h):
        rows = [self.data[((y + r) * self.width + x) * 3:((y + r) * self.width + x + w) * 3]
                for r in range(h)]
        return Image(w, h, b"".join(rows))

    def colours(self):
        return {self.data[i:i + 3] for i in range(0, len(self.data), 3)}

    def sample(self, x0, y0, w, h, width, height):
        """The width x height picture that the area (x0, y0, w, h) shows, one pixel from the middle
        of each of its width x height cells."""
        out = bytearray()
        for row in range(height):
            y = y0 + (2 * row + 1) * h // (2 * height)
            line = (y * self.width + x0) * 3
            for col in range(width):
                i = line + (2 * col + 1) * w // (2 * width) * 3
                out += self.data[i:i + 3]
        return Image(width, height, bytes(out))

    def blocks_uniform(self, scale):
        """Whether every scale x scale block holds one colour only (pixels not smoothed)."""
        row_bytes = self.width * 3
        for y in range(0, self.height, scale):
            top = self.data[y * row_bytes:(y + 1) * row_bytes]
            for x in range(0, row_bytes, scale * 3):
                if top[x:x + scale * 3] != top[x:x + 3] * scale:
                    return False
            for r in range(1, scale):
                if self.data[(y + r) * row_bytes:(y + r + 1) * row_bytes] != top:
                    return False
        return True


def parse_ppm(blob):
    """Reads a binary (P6, 8-bit) PPM as ImageMagick writes it."""
    fields, pos = [], 0
    while len(fields) < 4:
        while blob[pos:pos + 1].isspace():
            pos += 1
        if blob[pos:pos + 1] == b"#":
            pos = blob.index(b"\n", pos)
            continue
        end = pos
        while not blob[end:end + 1].isspace():
            end += 1
        fields.append(blob[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit P6 picture")
    width, height = int(fields[1]), int(fields[2])
    return Image(width, height, blob[pos + 1:pos + 1 + width * height * 3])


def load_picture(path):
    """A picture file as RGB, its alpha dropped as the game's sprite loading does."""
    out = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "ppm:-"],
                         check=True, capture_output=True).stdout
    return parse_ppm(out)


def close(a, b):
    return all(abs(p - q) <= TOLERANCE for p, q in zip(a, b))


def match_fraction(shot, picture, x0=0, y0=0, step=1):
    """Share of the picture's opaque (non-magenta) pixels that the shot shows at (x0, y0), looking
    at every step-th pixel of every step-th row."""
    total = hits = 0
    for y in range(0, picture.height, step):
        for x in range(0, picture.width, step):
            if not (0 <= x0 + x < shot.width and 0 <= y0 + y < shot.height):
                continue
            want = picture.pixel(x, y)
            if want == (255, 0, 255):
                continue
            total += 1
            hits += close(shot.pixel(x0 + x, y0 + y), want)
    return hits / total if total else 0.0


def count_pixels(shot, x0, y0, x1, y1, test):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(shot.pixel(x, y)))


def differing_pixels(a, b, x0=0, y0=0, x1=SCREEN_W, y1=SCREEN_H):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if a.pixel(x, y) != b.pixel(x, y))


# The four crossings' tiles on the screen, in the game's order: where each is drawn, and its size.
TILES = [(110, 80), (180, 80), (110, 135), (180, 135)]
TILE_W, TILE_H = 31, 26


def tile_shows(shot, k, picture, needed=0.8):
    """Whether crossing k's tile on the shot shows the tile picture (cars may cover a little)."""
    x, y = TILES[k]
    return match_fraction(shot.crop(x, y, TILE_W, TILE_H),
                          picture.crop(0, 0, min(TILE_W, picture.width),
                                       min(TILE_H, picture.height))) >= needed


def is_yellow(p):
    return p[0] >= 255 - TOLERANCE and p[1] >= 255 - TOLERANCE and p[2] <= TOLERANCE


class XServer:
    """A private Xvfb on a display number it picks itself, so tests can run side by side. Its root
    window is white, so that whatever the game does not cover shows. With window_manager, a small
    window manager (evilwm, or the one named) runs on it, which fullscreen under sdl12-compat
    needs. screens lists the X screens as "WIDTHxHEIGHTxDEPTH", by default one of DESKTOP_W x
    DESKTOP_H in 24 bits."""

    def __init__(self, window_manager=False, screens=None):
        read_end, write_end = os.pipe()
        self.wm = None
        screen_args = []
        for number, screen in enumerate(screens or [f"{DESKTOP_W}x{DESKTOP_H}x24"]):
            screen_args += ["-screen", str(number), screen]
        self.proc = subprocess.Popen(
            # The server's built-in fonts are enough: nothing here draws X text.
            ["Xvfb", "-displayfd", str(write_end), *screen_args, "-nolisten", "tcp", "-noreset",
             "-fp", "built-ins", "-wr"], pass_fds=[write_end], stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()
        # Keys held down stay held, as on a player's machine whose key repeat the game turns off.
        set_key_repeat(self.display, False)
        if window_manager:
            command = ["evilwm", "-fn", "fixed"] if window_manager is True else [window_manager]
            self.wm = subprocess.Popen(command, env=self.env(),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if not wait_until(lambda: root_has_property(self.display, b"_NET_SUPPORTED"), WAIT_S):
                self.stop()
                raise RuntimeError("the window manager did not start")
            if not window_manager_maps(self.display, WAIT_S):
                self.stop()
                raise RuntimeError("the window manager maps no window")
        set_key_repeat(self.display, False)

    def env(self):
        return dict(os.environ, DISPLAY=self.display)

    def window_manager_state(self):
        """For a failure's message: a window manager that has ended leaves the windows it was to
        map unmapped, and classic SDL waits for its window to be mapped."""
        if self.wm is None:
            return "none"
        status = self.wm.poll()
        return "running" if status is None else f"ended with status {status}"

    def screenshot(self):
        """The whole screen, as a player sees it."""
        return grab(self.display, None)

    def stop(self):
        for proc in (self.wm, self.proc):
            if proc is not None and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    # evilwm once did not end within 10 s of SIGTERM on a busy machine; the
                    # process is ours, so it is killed.
                    proc.kill()
                    proc.wait(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class ServerPerWorker:
    """An X server for each worker thread of run_cases, started for its first case and kept for
    its later ones, so that a table of cases starts as many servers as it has workers. Each case
    takes its server with use(): a case that fails stops its server, which may hold what the
    failure left (a key down, a window), and the worker's next case gets a new one; after a case
    that passed the server is kept once the game's window has gone."""

    def __init__(self):
        self.local = threading.local()
        self.lock = threading.Lock()
        self.servers = []

    @contextlib.contextmanager
    def use(self):
        server = getattr(self.local, "server", None)
        if server is None:
            server = XServer()
            self.local.server = server
            with self.lock:
                self.servers.append(server)
        try:
            yield server
        except BaseException:
            self.local.server = None
            server.stop()
            raise
        if not wait_until(lambda: not _crossings_windows(server), WAIT_S):
            self.local.server = None
            server.stop()
            raise AssertionError("the game's window stayed after the game had ended")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        with self.lock:
            for server in self.servers:
                server.stop()


def _waits(pid):
    """Each thread of the process: its state and the system call it is in (its number, or
    "running"), as the kernel tells them: where a program that shows nothing is stuck."""
    waits = []
    try:
        for tid in sorted(os.listdir(f"/proc/{pid}/task"), key=int):
            with open(f"/proc/{pid}/task/{tid}/stat") as stat:
                state = stat.read().rsplit(")", 1)[1].split()[0]
            with open(f"/proc/{pid}/task/{tid}/syscall") as syscall:
                call = syscall.read().split()[0]
            waits.append(f"{state} {call}")
    except OSError:
        waits.append("gone")
    return waits


def _crossings_windows(server):
    """The ids of the windows named crossings on the server."""
    return subprocess.run(["xdotool", "search", "--name", "^crossings$"], env=server.env(),
                          capture_output=True, text=True).stdout.split()


class Program:
    """The built crossings running under an X server, its output read line by line as it comes.

    exe is the program's path, or a command line as a list; env entries set to None are removed
    from the environment. stdout_lines, when given, is how many lines are read before the reading
    end of the output pipe is closed. closed_fds are standard descriptors (0, 1, 2) the program
    starts with closed; closed output is not read."""

    def __init__(self, exe, cwd, xserver=None, env=None, stdout_lines=None, closed_fds=()):
        self.xserver = xserver
        full_env = dict(os.environ)
        full_env.pop("SDL_VIDEODRIVER", None)
        full_env.pop("SDL_AUDIODRIVER", None)
        for name in SDL12COMPAT_SETTINGS:
            full_env.pop(name, None)
        full_env["SDL_AUDIODRIVER"] = "dummy"
        if SDL12COMPAT is not None:
            full_env["LD_LIBRARY_PATH"] = SDL12COMPAT
        if xserver is not None:
            full_env["DISPLAY"] = xserver.display
        for name, value in (env or {}).items():
            if value is None:
                full_env.pop(name, None)
            else:
                full_env[name] = value
        command = list(exe) if isinstance(exe, (list, tuple)) else [exe]
        if closed_fds:
            # The shell closes them and then becomes the program, keeping its process id.
            closing = " ".join(f"{fd}>&-" for fd in closed_fds)
            command = ["sh", "-c", f'exec "$@" {closing}', "sh"] + command
        self.stdout_lines = stdout_lines
        self.started = time.monotonic()
        self.proc = subprocess.Popen(
            command, cwd=cwd, env=full_env, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL if 1 in closed_fds else subprocess.PIPE,
            stderr=subprocess.DEVNULL if 2 in closed_fds else subprocess.PIPE)
        self.lines = []  # (seconds since start, text)
        self.stderr = b""
        self.cond = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.err_reader = threading.Thread(target=self._read_err, daemon=True)
        self.err_reader.start()
        self.window_id = None

    def _read(self):
        if self.proc.stdout is None:
            return
        for raw in self.proc.stdout:
            with self.cond:
                self.lines.append((time.monotonic() - self.started, raw.decode(errors="replace")
                                   .rstrip("\n")))
                self.cond.notify_all()
                if self.stdout_lines is not None and len(self.lines) >= self.stdout_lines:
                    break
        self.proc.stdout.close()

    def _read_err(self):
        # As it comes, so that a test can read what the program has said so far.
        if self.proc.stderr is None:
            return
        while True:
            chunk = self.proc.stderr.read1(65536)
            if not chunk:
                break
            with self.cond:
                self.stderr += chunk

    def peak_memory_mb(self):
        """The most memory the program has held resident so far (VmHWM), in MB."""
        with open(f"/proc/{self.proc.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
        raise AssertionError("no VmHWM in /proc/PID/status")

    def texts(self, start=0):
        with self.cond:
            return [text for _, text in self.lines[start:]]

    def line_count(self):
        with self.cond:
            return len(self.lines)

    def wait_line(self, pattern, timeout=WAIT_S, start=0):
        """Waits for a line matching the regular expression at index start or later; returns its
        index. Fails with the output so far when none comes in time."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        with self.cond:
            while True:
                for i in range(start, len(self.lines)):
                    if regex.search(self.lines[i][1]):
                        return i
                left = deadline - time.monotonic()
                if left <= 0 or self.proc.poll() is not None and not self.reader.is_alive():
                    raise AssertionError(f"no line matching {pattern!r} within {timeout} s; "
                                         f"output: {self.texts_unlocked(start)}")
                self.cond.wait(min(left, 0.05))

    def texts_unlocked(self, start):
        return [text for _, text in self.lines[start:]]

    def line_time(self, index):
        with self.cond:
            return self.lines[index][0]

    def window(self, timeout=WINDOW_WAIT_S):
        """The program's window id, waiting for it to show; the pointer is moved into it so that
        keys go there (without a window manager, focus follows the pointer). A window that goes
        again as soon as it shows (SDL may make one and then another while it starts) is passed
        over: the one taken is the newest that is still there when the pointer moves into it."""
        if self.window_id is None:
            deadline = time.monotonic() + timeout
            while True:
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                        "^crossings$"], env=self.xserver.env(),
                                       capture_output=True, text=True)
                ids = found.stdout.split()
                if ids and subprocess.run(["xdotool", "mousemove", "--window", ids[-1], "10",
                                           "10"], env=self.xserver.env(),
                                          capture_output=True).returncode == 0:
                    self.window_id = ids[-1]
                    break
                if time.monotonic() > deadline or self.proc.poll() is not None:
                    raise AssertionError(
                        f"the window named crossings did not appear (windows found: {ids}, also "
                        f"unmapped: {_crossings_windows(self.xserver)}, window manager "
                        f"{self.xserver.window_manager_state()}, exit status "
                        f"{self.proc.poll()}, waiting in {_waits(self.proc.pid)}, output "
                        f"{self.texts()}, stderr {self.stderr[-300:]!r})")
                time.sleep(0.05)
        return self.window_id

    def key(self, *names):
        self.window()
        subprocess.run(["xdotool", "key", "--delay", "30", *names], env=self.xserver.env(),
                       check=True)

    def key_down(self, name):
        self.window()
        subprocess.run(["xdotool", "keydown", name], env=self.xserver.env(), check=True)

    def key_up(self, name):
        subprocess.run(["xdotool", "keyup", name], env=self.xserver.env(), check=True)

    def point_at(self, x, y):
        """Moves the pointer to the window point (x, y)."""
        subprocess.run(["xdotool", "mousemove", "--window", self.window_id, str(x), str(y)],
                       env=self.xserver.env(), check=True)

    def click(self, x, y, button=1):
        """Clicks the given mouse button on the screen point (x, y), in the game's 320x240."""
        scale = self.scale()
        self.point_at(x * scale + scale // 2, y * scale + scale // 2)
        subprocess.run(["xdotool", "click", str(button)], env=self.xserver.env(), check=True)

    def window_shot(self):
        """The window as it is on the screen, at its own size (ShotRefused when X gives none)."""
        if self.proc.poll() is not None:
            raise AssertionError(f"ended with status {self.proc.returncode} before the screenshot")
        return grab(self.xserver.display, int(self.window(), 0))

    def scale(self):
        """The window's whole-number scale of the 320x240 screen."""
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window()],
                                  env=self.xserver.env(), check=True, capture_output=True,
                                  text=True).stdout
        size = dict(line.split("=", 1) for line in geometry.split())
        width, height = int(size["WIDTH"]), int(size["HEIGHT"])
        scale = width // SCREEN_W
        if scale < 1 or (width, height) != (SCREEN_W * scale, SCREEN_H * scale):
            raise AssertionError(f"window is {width}x{height}, not a whole multiple of 320x240")
        return scale

    def shot(self):
        """The 320x240 screen as the window shows it, one pixel of each scaled block."""
        image = self.window_shot()
        scale = image.width // SCREEN_W
        if scale < 1 or (image.width, image.height) != (SCREEN_W * scale, SCREEN_H * scale):
            raise AssertionError(f"window is {image.width}x{image.height}, not a whole multiple "
                                 f"of 320x240")
        if scale == 1:
            return image
        return image.sample(0, 0, image.width, image.height, SCREEN_W, SCREEN_H)

    def close_window(self):
        send_delete_window(self.xserver.display, int(self.window(), 0))

    def terminate(self):
        self.proc.send_signal(signal.SIGTERM)

    def wait_exit(self, timeout=WAIT_S):
        try:
            status = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"still running {timeout} s later; output: {self.texts()}")
        self.reader.join(2)
        self.err_reader.join(2)
        return status

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


class ShotRefused(AssertionError):
    """X gave no picture of the window (it does not show, or it sticks out of its parent)."""


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
                ("blue_mask", ctypes.c_ulong)]


_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_x11_lock = threading.Lock()
_x11_ready = []


def _ignore_x_error(_display, _event):
    """An X error ends no test: the call that made it reports its failure itself."""
    return 0


_x_error_handler = _X_ERROR_HANDLER(_ignore_x_error)


def _open_x11(display_name):
    x11 = ctypes.CDLL("libX11.so.6")
    with _x11_lock:
        if not _x11_ready:
            # The cases of a table run in threads, each with connections of its own.
            x11.XInitThreads()
            x11.XSetErrorHandler.restype = ctypes.c_void_p
            x11.XSetErrorHandler.argtypes = [_X_ERROR_HANDLER]
            x11.XSetErrorHandler(_x_error_handler)
            _x11_ready.append(True)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display_name.encode())
    if not dpy:
        raise AssertionError(f"cannot open display {display_name}")
    return x11, dpy


def grab(display_name, window):
    """The window (an id, or None for the root window) as the screen shows it, at its own size,
    read from the X server as an Image; ShotRefused when X gives no picture of it."""
    x11, dpy = _open_x11(display_name)
    uint = ctypes.c_uint
    x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                 ctypes.POINTER(uint), ctypes.POINTER(uint),
                                 ctypes.POINTER(uint), ctypes.POINTER(uint)]
    x11.XGetImage.restype = ctypes.POINTER(_XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, uint,
                              uint, ctypes.c_ulong, ctypes.c_int]
    x11.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
    try:
        drawable = x11.XDefaultRootWindow(dpy) if window is None else int(window)
        root, border, depth = ctypes.c_ulong(), uint(), uint()
        left, top, width, height = ctypes.c_int(), ctypes.c_int(), uint(), uint()
        if not x11.XGetGeometry(dpy, drawable, ctypes.byref(root), ctypes.byref(left),
                                ctypes.byref(top), ctypes.byref(width), ctypes.byref(height),
                                ctypes.byref(border), ctypes.byref(depth)):
            raise ShotRefused(f"no window {window}")
        all_planes, z_pixmap = 0xFFFFFFFF, 2
        image = x11.XGetImage(dpy, drawable, 0, 0, width.value, height.value, all_planes,
                              z_pixmap)
        if not image:
            raise ShotRefused(f"X gave no picture of window {window}")
        try:
            shape = image.contents
            w, h, line = shape.width, shape.height, shape.bytes_per_line
            if (shape.bits_per_pixel, shape.byte_order, shape.red_mask, shape.green_mask,
                    shape.blue_mask) != (32, 0, 0xFF0000, 0xFF00, 0xFF):
                raise AssertionError("the X server's pixels are not 24-bit colour in 32")
            raw = ctypes.string_at(shape.data, line * h)
            if line != w * 4:
                raw = b"".join(raw[y * line:y * line + w * 4] for y in range(h))
            rgb = bytearray(w * h * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]
            return Image(w, h, bytes(rgb))
        finally:
            x11.XDestroyImage(image)
    finally:
        x11.XCloseDisplay(dpy)


def set_key_repeat(display_name, on):
    """Turns the X server's key repeat on or off."""
    x11, dpy = _open_x11(display_name)
    x11.XAutoRepeatOn.argtypes = x11.XAutoRepeatOff.argtypes = [ctypes.c_void_p]
    (x11.XAutoRepeatOn if on else x11.XAutoRepeatOff)(dpy)
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


def root_has_property(display_name, name):
    """Whether the root window has the named property (a window manager sets its own there)."""
    x11, dpy = _open_x11(display_name)
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XListProperties.restype = ctypes.POINTER(ctypes.c_ulong)
    x11.XListProperties.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_int)]
    try:
        atom = x11.XInternAtom(dpy, name, 1)
        count = ctypes.c_int(0)
        atoms = x11.XListProperties(dpy, x11.XDefaultRootWindow(dpy), ctypes.byref(count))
        found = atom != 0 and any(atoms[i] == atom for i in range(count.value))
        if atoms:
            x11.XFree(atoms)
        return found
    finally:
        x11.XCloseDisplay(dpy)


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_IS_VIEWABLE = 2


def window_manager_maps(display_name, timeout):
    """Whether the window manager maps a window of a client's within timeout: a probe window,
    asked for again each second. Beside busy loops openbox, started and then idle, left a game's
    window unmapped twice in 191 starts (and classic SDL waits for its window to be mapped);
    with the game started only once a probe had been mapped, none in 300. A player's window
    manager has long been started when the game starts."""
    x11, dpy = _open_x11(display_name)
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint,
                                        ctypes.c_ulong, ctypes.c_ulong]
    x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                         ctypes.POINTER(_XWindowAttributes)]
    probe = x11.XCreateSimpleWindow(dpy, x11.XDefaultRootWindow(dpy), 0, 0, 16, 16, 0, 0, 0)
    attributes = _XWindowAttributes()

    def viewable():
        return (x11.XGetWindowAttributes(dpy, probe, ctypes.byref(attributes)) != 0 and
                attributes.map_state == _IS_VIEWABLE)

    try:
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            x11.XMapWindow(dpy, probe)
            x11.XFlush(dpy)
            if wait_until(viewable, min(1.0, max(0.0, deadline - time.monotonic()))):
                return True
        return False
    finally:
        x11.XDestroyWindow(dpy, probe)
        x11.XCloseDisplay(dpy)


def send_delete_window(display_name, window):
    """Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW)."""
    x11, dpy = _open_x11(display_name)
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    event = _XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


class _CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def pointer_visible(display_name):
    """Whether the pointer shows on the screen: its current image has a pixel that is not wholly
    transparent (XFixes reports the image the server draws, also a hidden pointer's blank one)."""
    x11, dpy = _open_x11(display_name)
    xfixes = ctypes.CDLL("libXfixes.so.3")
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    try:
        image = xfixes.XFixesGetCursorImage(dpy)
        if not image:
            raise AssertionError("XFixes gave no pointer image")
        cursor = image.contents
        # Each pixel is ARGB in the low 32 bits of an unsigned long.
        visible = any(cursor.pixels[i] & 0xFF000000
                      for i in range(cursor.width * cursor.height))
        x11.XFree(image)
        return visible
    finally:
        x11.XCloseDisplay(dpy)


def wait_until(test, timeout, step=0.05):
    """Polls test() until it returns a true value (returned) or the time is up (None)."""
    deadline = time.monotonic() + timeout
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() > deadline:
            return None
        time.sleep(step)


_pictures = {}
_pictures_lock = threading.Lock()


def menu_picture(data_parent):
    """The menu's picture from the data directory under data_parent, loaded once."""
    path = os.path.join(data_parent, "data", "images", "menu.png")
    with _pictures_lock:
        if path not in _pictures:
            _pictures[path] = load_picture(path)
        return _pictures[path]


def shows_menu(shot, menu, needed=0.9):
    """Whether the shot shows the menu's picture (a score line on it covers little)."""
    return match_fraction(shot, menu, step=3) >= needed


def wait_menu(program, menu, timeout=WAIT_S):
    """Waits until the window shows the menu's picture, as a player sees the menu come; returns
    that shot. From then on every press counts at the menu."""
    program.window()
    shot = wait_until(lambda: (lambda s: s if shows_menu(s, menu) else None)(program.shot()),
                      timeout)
    assert shot is not None, f"the menu never showed; output: {program.texts()}"
    return shot


def shows_splash(shot, splash):
    return match_fraction(shot, splash, step=3) >= 0.9


def on_splash(exe, cwd, xserver, splash, act=None, undo=None):
    """A program started under xserver whose splash was seen, and on which act(program), when
    given, was done while the splash still showed. The splash lasts 2.1 s, which a busy machine
    may spend before the first look or the act: the program is then started again, up to five
    times, after undo(program) takes back what act left (a key held down stays down in the X
    server, and a key already down sends the next program nothing)."""
    menu = menu_picture(cwd)

    def splash_or_menu(program):
        shot = program.shot()
        if shows_splash(shot, splash):
            return "splash"
        return "menu" if shows_menu(shot, menu) else None

    for _ in range(5):
        program = Program(exe, cwd, xserver)
        try:
            program.window()
            seen = wait_until(lambda: splash_or_menu(program), WAIT_S)
            assert seen is not None, "neither the splash nor the menu showed"
            if seen == "splash" and act is None:
                return program
            if seen == "splash":
                act(program)
                if shows_splash(program.shot(), splash):
                    return program
                if undo is not None:
                    undo(program)
        except BaseException:
            program.stop()
            raise
        program.stop()
    raise AssertionError("the splash always ended before it was seen and acted on")


def press_until(program, key, pattern, start=None, timeout=WAIT_S):
    """Holds key down until the program prints a line matching pattern (at index start or
    later; by default only a line printed from now on), then lets it go; returns the line's
    index. A key held while the program is busy still counts when it reads its input again."""
    if start is None:
        start = program.line_count()
    program.key_down(key)
    try:
        return program.wait_line(pattern, timeout, start)
    finally:
        program.key_up(key)


def start_game(program, key, menu):
    """Starts a game with key from the menu: waits for the menu's picture (menu None: the menu's
    picture cannot show, so the key is held from the start, through the splash, until the menu
    takes it), holds key until the game starts, and waits for it to be set up; returns the index
    of its "Starting game" line."""
    if menu is not None:
        wait_menu(program, menu)
    else:
        program.window()
    index = press_until(program, key, r"^Starting game$")
    program.wait_line(r"^Set up roads$", WAIT_S, index)
    return index


def quit_from_menu(program, menu):
    """Leaves the program from the menu with Escape and returns its exit status: waits for the
    menu's picture and holds Escape until the program ends. With menu None (its picture cannot
    show) Escape is pressed again every half second until the program ends, since a press made
    while the game before was still ending is that game's."""
    if menu is not None:
        wait_menu(program, menu)
        program.key_down("Escape")
        try:
            return program.wait_exit()
        finally:
            program.key_up("Escape")
    deadline = time.monotonic() + WAIT_S
    while time.monotonic() < deadline:
        program.key("Escape")
        try:
            return program.wait_exit(0.5)
        except AssertionError:
            continue
    raise AssertionError(f"Escape did not end the program; output: {program.texts()}")


def wait_still(program, timeout=WAIT_S, shot=None):
    """Waits until the game stands still, as in the pause: two shots STILL_S apart the same, with
    no car created between them; returns the second shot. shot takes a picture of the game (by
    default the window's). Standing still is a span of time, so here a sleep is what is looked
    at, not a wait for something to come."""
    take = shot or program.shot
    deadline = time.monotonic() + timeout
    first = take()
    while True:
        lines = program.line_count()
        time.sleep(STILL_S)
        second = take()
        created = [t for t in program.texts(lines) if t.startswith("Created car")]
        if second.data == first.data and not created:
            return second
        if time.monotonic() > deadline:
            raise AssertionError("the game did not stand still")
        first = second


def pause(program, key="space"):
    """Pauses the game with key (one press: a second would end the pause) and waits until it
    stands still; returns the frame it keeps showing."""
    program.key(key)
    return wait_still(program)


def copy_data(build_dir, dest):
    shutil.copytree(os.path.join(build_dir, "data"), os.path.join(dest, "data"))


def build_dir_of(exe):
    return os.path.dirname(os.path.abspath(exe))


class Skipped(Exception):
    """Raised by a case that this machine cannot check; its reason is reported as a skip."""


def run_cases(cases, check, workers=1):
    """Runs check(case) for every case of the table, up to workers at a time; prints one line per
    case and a closing count, and returns the exit status: 1 when a case failed, SKIPPED when
    every case was skipped, otherwise 0."""
    failures = []
    skips = []

    def one(case):
        began = time.monotonic()
        try:
            check(case)
            return case, None, time.monotonic() - began
        except Skipped as reason:
            return case, reason, time.monotonic() - began
        except Exception as error:  # any failure of a case is reported, not raised
            detail = error if isinstance(error, AssertionError) else traceback.format_exc()
            return case, detail, time.monotonic() - began

    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for case, error, took in pool.map(one, cases):
            name = case["name"] if isinstance(case, dict) else case[0]
            if error is None:
                print(f"ok   {name} ({took:.1f} s)", flush=True)
            elif isinstance(error, Skipped):
                print(f"skip {name}: {error}", flush=True)
                skips.append(name)
            else:
                print(f"FAIL {name} ({took:.1f} s): {error}", flush=True)
                failures.append(name)
    passed = len(cases) - len(failures) - len(skips)
    print(f"{passed} passed, {len(failures)} failed" + (f", {len(skips)} skipped" if skips else ""),
          flush=True)
    if failures:
        return 1
    return SKIPPED if skips and not passed else 0


def temp_dir(prefix):
    return tempfile.TemporaryDirectory(prefix=prefix)


def exe_from_argv():
    """The program named on the command line; exits as skipped when the run asks for
    sdl12-compat and it is not installed."""
    if len(sys.argv) < 2:
        sys.exit("usage: TEST.py PATH/TO/crossings")
    if SDL12COMPAT is not None and not os.path.isfile(os.path.join(SDL12COMPAT or "/nowhere",
                                                                     "libSDL-1.2.so.0")):
        print(f"skipped: sdl12-compat is not installed in {SDL12COMPAT!r}; install"
              " scripts/packages.sh's DESKTOP_TEST_PACKAGES", flush=True)
        sys.exit(SKIPPED)
    return os.path.abspath(sys.argv[1])
