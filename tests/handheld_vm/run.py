#!/usr/bin/python3
"""The port on the emulated handheld, played through its pad and read back from its screen.

    run.py IMAGES ZIP WORK WIDTHxHEIGHT

IMAGES is what make_images.sh made (kernel, initramfs, firmware). The port's zip is unpacked into
the ports folder of a ROMS partition of its own (WORK/roms.img), as a player unpacks it, and the
machine boots: qemu-system-aarch64's virt board with two Cortex-A53 cores, 1 GB, a virtio GPU of
the given size and a virtio serial port named "pad". The firmware starts Crossings.sh, which
starts the game on SDL 2's KMS/DRM driver; the pad's presses come from here through the serial
port, and the screen comes back through QMP's screendump. Each step waits for what the machine
shows or says, with a generous deadline: the menu (the game's menu picture, wherever and however
large it is drawn), B to a game (every crossing open to the horizontal road), d-pad up to the top
left crossing open to the vertical road, Select back to the menu, Select to quit, and the launch
script's status 0. Prints how long the boot and the whole run took and where the picture was.
"""

import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import time
import zipfile

from PIL import Image, ImageChops, ImageStat

GAME_WIDTH, GAME_HEIGHT = 320, 240
# The top left corners of the four crossings' tiles in the game's picture.
CROSSINGS = {"top left": (110, 80), "top right": (180, 80), "bottom left": (110, 135),
             "bottom right": (180, 135)}
# Each step's deadline: the emulated machine draws a few frames a second on a busy machine.
DEADLINE = 400


class Failure(Exception):
    pass


def difference(a, b):
    """The mean difference of two pictures of one size, 0 to 255."""
    stat = ImageStat.Stat(ImageChops.difference(a.convert("RGB"), b.convert("RGB")))
    return sum(stat.mean) / 3


class Machine:
    """The emulated handheld: its qemu process, console log, QMP and pad connections."""

    def __init__(self, images, work, width, height):
        self.work = work
        self.console = os.path.join(work, "console.log")
        self.qmp_path = os.path.join(work, "qmp.sock")
        self.pad_path = os.path.join(work, "pad.sock")
        for path in (self.console, self.qmp_path, self.pad_path):
            if os.path.exists(path):
                os.remove(path)
        command = [
            "qemu-system-aarch64", "-M", "virt", "-cpu", "cortex-a53", "-smp", "2", "-m", "1024",
            "-nodefaults", "-no-reboot", "-display", "none",
            "-kernel", os.path.join(images, "vmlinuz"),
            "-initrd", os.path.join(images, "initramfs.gz"),
            # The screen is a built-in panel of the given size: its one mode and no other.
            "-append", "console=ttyAMA0 panic=-1 quiet drm.edid_firmware=edid/%dx%d.bin"
            % (width, height),
            "-chardev", "file,id=console,path=" + self.console, "-serial", "chardev:console",
            "-drive", "if=none,id=firmware,format=raw,snapshot=on,file="
            + os.path.join(images, "firmware.img"),
            "-device", "virtio-blk-pci,drive=firmware",
            "-drive", "if=none,id=roms,format=raw,file=" + os.path.join(work, "roms.img"),
            "-device", "virtio-blk-pci,drive=roms",
            "-device", "virtio-gpu-pci,xres=%d,yres=%d" % (width, height),
            "-device", "virtio-serial-pci",
            "-chardev", "socket,id=pad,server=on,wait=off,path=" + self.pad_path,
            "-device", "virtserialport,chardev=pad,name=pad",
            "-qmp", "unix:%s,server=on,wait=off" % self.qmp_path,
        ]
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                                        stdout=open(os.path.join(work, "qemu.log"), "w"),
                                        stderr=subprocess.STDOUT)
        self.shots = 0

    def open(self):
        """Connects to QMP and to the pad's serial port."""
        self.qmp = self.connect(self.qmp_path)
        self.qmp_file = self.qmp.makefile("rw")
        self.qmp_reply()
        self.qmp_command("qmp_capabilities")
        self.pad = self.connect(self.pad_path)

    def connect(self, path):
        deadline = time.monotonic() + DEADLINE
        while True:
            self.check_running()
            try:
                connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                connection.connect(path)
                return connection
            except OSError:
                connection.close()
                if time.monotonic() > deadline:
                    raise Failure("qemu opened no socket " + path)
                time.sleep(0.1)

    def check_running(self):
        if self.process.poll() is not None:
            raise Failure("qemu ended with status %d" % self.process.returncode)

    def qmp_reply(self):
        while True:
            line = self.qmp_file.readline()
            if not line:
                raise Failure("QMP closed")
            message = json.loads(line)
            if "event" not in message:
                return message

    def qmp_command(self, name, **arguments):
        self.qmp_file.write(json.dumps({"execute": name, "arguments": arguments}) + "\n")
        self.qmp_file.flush()
        return self.qmp_reply()

    def screen(self):
        """The screen as the virtio GPU shows it, or None before the guest has set it up."""
        path = os.path.join(self.work, "screen.png")
        reply = self.qmp_command("screendump", filename=path, format="png")
        if "error" in reply:
            return None
        with Image.open(path) as picture:
            picture.load()
            self.shots += 1
            return picture.convert("RGB")

    def lines(self):
        with open(self.console, errors="replace") as console:
            return console.read().splitlines()

    def wait_for_line(self, text):
        """Seconds since boot when the console first has a line holding text."""
        deadline = time.monotonic() + DEADLINE
        while True:
            if any(text in line for line in self.lines()):
                return time.monotonic() - self.started
            self.check_running()
            if time.monotonic() > deadline:
                raise Failure("the console never said %r" % text)
            time.sleep(0.2)

    def press(self, button, how=""):
        """Taps the button (how ""), or presses ("down") or releases ("up") it, once the pad
        has said so."""
        done = {"": "tapped", "down": "pressed", "up": "released"}[how]
        answer = "pad: %s %s" % (button, done)
        before = self.lines().count(answer)
        self.pad.sendall(("%s %s\n" % (button, how)).encode())
        deadline = time.monotonic() + DEADLINE
        while self.lines().count(answer) == before:
            self.check_running()
            if time.monotonic() > deadline:
                raise Failure("the pad never %s %s" % (done, button))
            time.sleep(0.1)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Layout:
    """Where and how large the game's picture is on the screen."""

    def __init__(self, screen_size, scale):
        width, height = screen_size
        self.scale = scale
        self.left = (width - GAME_WIDTH * scale) / 2
        self.top = (height - GAME_HEIGHT * scale) / 2

    def game_picture(self, screen):
        """The game's 320x240 picture, each pixel read at its middle on the screen."""
        box = (self.left, self.top, self.left + GAME_WIDTH * self.scale,
               self.top + GAME_HEIGHT * self.scale)
        return screen.resize((GAME_WIDTH, GAME_HEIGHT), Image.NEAREST, box=box)

    def borders_black(self, screen):
        """Whether every screen pixel outside the picture is black."""
        width, height = screen.size
        inner = (round(self.left), round(self.top), round(self.left + GAME_WIDTH * self.scale),
                 round(self.top + GAME_HEIGHT * self.scale))
        for box in ((0, 0, width, inner[1]), (0, inner[3], width, height),
                    (0, 0, inner[0], height), (inner[2], 0, width, height)):
            if box[2] > box[0] and box[3] > box[1] and screen.crop(box).getbbox() is not None:
                return False
        return True

    def describe(self, screen):
        return "%gx at (%g, %g) on %dx%d" % (self.scale, self.left, self.top, *screen.size)


def layouts(screen_size):
    """The two ways the picture may fill the screen: as large as it fits, or the largest whole
    scale that fits."""
    width, height = screen_size
    fit = min(width / GAME_WIDTH, height / GAME_HEIGHT)
    return [Layout(screen_size, fit), Layout(screen_size, max(1, int(fit)))]


def tile_state(game, tiles, crossing):
    """Which road the crossing's tile shows open: the tile it is nearer to, and how near."""
    x, y = CROSSINGS[crossing]
    part = game.crop((x, y, x + tiles["vertical"].width, y + tiles["vertical"].height))
    near = {road: difference(part, tile) for road, tile in tiles.items()}
    road = min(near, key=near.get)
    return road, near[road]


def play(images, port_zip, work, width, height):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "roms", "ports"))
    with zipfile.ZipFile(port_zip) as archive:
        archive.extractall(os.path.join(work, "roms", "ports"))
        for entry in archive.infolist():
            mode = entry.external_attr >> 16
            if mode:
                os.chmod(os.path.join(work, "roms", "ports", entry.filename), mode & 0o7777)
        menu = Image.open(archive.open("crossings/data/images/menu.png")).convert("RGB")
        tiles = {road: Image.open(archive.open("crossings/data/images/road%s.png" % name)).convert(
            "RGB") for road, name in (("vertical", "vert"), ("horizontal", "horz"))}
    subprocess.run(["mkfs.ext4", "-q", "-F", "-L", "roms", "-d", os.path.join(work, "roms"),
                    os.path.join(work, "roms.img"), "64M"], check=True)

    machine = Machine(images, work, width, height)
    last = {"screen": None}
    try:
        machine.open()
        booted = machine.wait_for_line("handheld: starting Crossings.sh")
        machine.wait_for_line("pad: retrogame_joypad ready")

        def wait_for_picture(what, test):
            """The game's picture once test(game picture, layout, screen) holds for it."""
            deadline = time.monotonic() + DEADLINE
            while True:
                screen = machine.screen()
                if screen is not None and screen.size == (width, height):
                    last["screen"] = screen
                    for layout in layouts(screen.size):
                        game = layout.game_picture(screen)
                        if test(game, layout, screen):
                            return game, layout, screen
                machine.check_running()
                if time.monotonic() > deadline:
                    shown = "nothing" if screen is None else "%dx%d%s" % (
                        *screen.size, "" if screen.getbbox() else ", all black")
                    # A handheld's panel has one mode: a game that sets another shows nothing.
                    raise Failure("the screen never showed %s (the screen was %s, the panel %dx%d)"
                                  % (what, shown, width, height))
                time.sleep(0.2)

        def is_menu(game, layout, screen):
            return difference(game, menu) < 12 and layout.borders_black(screen)

        _, layout, screen = wait_for_picture("the menu", is_menu)
        menu_at = time.monotonic() - machine.started
        print("handheld_vm: the menu at %s, %.0f s after boot began" % (layout.describe(screen),
                                                                         menu_at))

        def game_started(game, layout, screen):
            return difference(game, menu) > 20 and all(
                tile_state(game, tiles, crossing)[0] == "horizontal" for crossing in CROSSINGS)

        machine.press("B")
        wait_for_picture("a game, its crossings open to the horizontal road", game_started)
        print("handheld_vm: B started a game")

        def switched(game, layout, screen):
            return tile_state(game, tiles, "top left")[0] == "vertical" and all(
                tile_state(game, tiles, crossing)[0] == "horizontal"
                for crossing in CROSSINGS if crossing != "top left")

        # A d-pad tap whose press and release both come within one of the game's frames (slow
        # here) is lost on the way to the game's hat: the button is held, as a player holds
        # it, until the switch shows.
        machine.press("UP", "down")
        wait_for_picture("the top left crossing open to the vertical road", switched)
        machine.press("UP", "up")
        print("handheld_vm: d-pad up switched the top left crossing")

        # Back at the menu, the score may stand over its picture: the rows below it must match.
        def menu_again(game, layout, screen):
            rows = (0, 60, GAME_WIDTH, GAME_HEIGHT)
            return difference(game.crop(rows), menu.crop(rows)) < 12

        machine.press("SELECT")
        wait_for_picture("the menu after the game", menu_again)
        print("handheld_vm: Select ended the game")
        machine.press("SELECT")
        machine.wait_for_line("handheld: Crossings.sh ended with status")
        machine.process.wait(DEADLINE)
        whole = time.monotonic() - machine.started
        lines = machine.lines()
        ended = [line for line in lines if line.startswith("handheld: Crossings.sh ended")]
        if ended != ["handheld: Crossings.sh ended with status 0"]:
            raise Failure("the launch script: " + "; ".join(ended))
        if "control: pm_finish" not in lines:
            raise Failure("the launch script never called pm_finish")
        print("handheld_vm: %dx%d: the launch script started %.0f s after boot began, the menu "
              "showed at %.0f s, the whole run took %.0f s (%d screendumps)"
              % (width, height, booted, menu_at, whole, machine.shots))
    except Failure as failure:
        if last["screen"] is not None:
            last["screen"].save(os.path.join(work, "last-screen.png"))
        print("handheld_vm: %dx%d: %s" % (width, height, failure), file=sys.stderr)
        print("handheld_vm: the console's last lines (all in %s):" % machine.console,
              file=sys.stderr)
        for line in machine.lines()[-30:]:
            print("  " + line, file=sys.stderr)
        return 1
    finally:
        machine.stop()
    return 0


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    images, port_zip, work, size = sys.argv[1:]
    width, height = (int(n) for n in size.split("x"))
    return play(os.path.abspath(images), port_zip, os.path.abspath(work), width, height)


if __name__ == "__main__":
    sys.exit(main())
