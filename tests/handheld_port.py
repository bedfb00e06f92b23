#!/usr/bin/python3
# Checks the handheld port that scripts/handheld wrote into OUT (tests/handheld.sh runs it):
#   handheld_port.py conventions OUT   PortMaster's layout of the folder and of crossings.zip
#   handheld_port.py glibc OUT         the newest glibc version each ELF file in the zip needs
import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile

ARCHES = {"aarch64": "arm64", "armhf": "armhf"}
GLIBC_LIMIT = (2, 30)
# The device's share, which the port must not ship.
DEVICE_LIBRARIES = re.compile(
    r"^(ld-linux.*|libc|libm|libdl|libpthread|librt|libSDL2-2\.0|libGL.*|libEGL.*|libgbm|libdrm)\.so")


def fail(problems):
    for problem in problems:
        print("handheld_port:", problem, file=sys.stderr)
    return 1 if problems else 0


def package_of_files(sysroot):
    """Each file name (not path) in the sysroot's packages, with the package that holds it."""
    owners = {}
    debs = os.path.join(sysroot, "debs")
    for deb in sorted(os.listdir(debs)):
        path = os.path.join(debs, deb)
        package = subprocess.run(["dpkg-deb", "-f", path, "Package"], capture_output=True,
                                 text=True, check=True).stdout.strip()
        listing = subprocess.run(["dpkg-deb", "-c", path], capture_output=True, text=True,
                                 check=True).stdout
        for line in listing.splitlines():
            name = line.split()[5]
            owners.setdefault(os.path.basename(name), set()).add(package)
    return owners


def conventions(out):
    problems = []
    port = os.path.join(out, "crossings")
    for name in ["port.json", "README.md", "screenshot.png", "gameinfo.xml", "cover.png",
                 "Crossings.sh", "crossings"]:
        if not os.path.exists(os.path.join(port, name)):
            problems.append(f"the port's folder lacks {name}")
    if problems:
        return fail(problems)

    with open(os.path.join(port, "port.json")) as file:
        meta = json.load(file)
    attr = meta.get("attr", {})
    expected = {
        ("name",): "crossings.zip",
        ("items",): ["Crossings.sh", "crossings"],
        ("attr", "inst"): "Ready to run.",
        ("attr", "genres"): ["arcade"],
        ("attr", "rtr"): True,
        ("attr", "runtime"): None,
        ("attr", "arch"): ["aarch64", "armhf"],
    }
    for keys, value in expected.items():
        found = meta
        for key in keys:
            found = found.get(key, "(missing)") if isinstance(found, dict) else "(missing)"
        if found != value:
            problems.append(f"port.json's {'.'.join(keys)} is {found!r}, not {value!r}")
    for key in ["title", "desc", "porter", "reqs"]:
        if key not in attr:
            problems.append(f"port.json's attr lacks {key}")
    if not isinstance(meta.get("version"), int):
        problems.append("port.json has no version number")

    game = ElementTree.parse(os.path.join(port, "gameinfo.xml")).getroot().find("game")
    for tag in ["path", "name", "desc", "developer", "genre", "image"]:
        if game is None or not (game.findtext(tag) or "").strip():
            problems.append(f"gameinfo.xml's game lacks {tag}")
    if game is not None:
        for tag in ["path", "image"]:
            target = os.path.join(port, game.findtext(tag, ""))
            if not os.path.isfile(target):
                problems.append(f"gameinfo.xml's {tag} names a file the zip lacks")

    script = os.path.join(port, "Crossings.sh")
    with open(script, "rb") as file:
        text = file.read()
    if not os.access(script, os.X_OK):
        problems.append("Crossings.sh is not executable")
    if b"\r" in text:
        problems.append("Crossings.sh has CR line endings")
    if not text.startswith(b"#!/bin/bash\n"):
        problems.append("Crossings.sh does not start with #!/bin/bash")

    for folder, dirs, files in os.walk(port):
        for name in dirs + files:
            relative = os.path.relpath(os.path.join(folder, name), port)
            if relative.startswith("crossings/libs.") or relative.startswith("crossings/licenses/"):
                continue
            if relative not in ("Crossings.sh", "README.md") and name != name.lower():
                problems.append(f"{relative} is not lower case")

    game_dir = os.path.join(port, "crossings")
    licenses = set(os.listdir(os.path.join(game_dir, "licenses")))
    for needed in ["crossings.copyright", "fonts-dejavu-core.copyright",
                   "libstdc++-and-libgcc.copyright"]:
        if needed not in licenses:
            problems.append(f"licenses/ lacks {needed}")
    for arch, debian_arch in ARCHES.items():
        program = os.path.join(game_dir, f"crossings.{arch}")
        if not os.access(program, os.X_OK):
            problems.append(f"crossings.{arch} is missing or not executable")
        libs = os.path.join(game_dir, f"libs.{arch}")
        owners = package_of_files(os.path.join(out, f"sysroot-{debian_arch}"))
        names = sorted(os.listdir(libs))
        for wanted in ["libSDL-1.2.so.0", "libSDL_image-1.2.so.0", "libSDL_ttf-2.0.so.0",
                       "libSDL_mixer-1.2.so.0", "libpng16.so.16", "libz.so.1", "libfreetype.so.6",
                       "libmikmod.so.3"]:
            if wanted not in names:
                problems.append(f"libs.{arch} lacks {wanted}")
        for name in names:
            if DEVICE_LIBRARIES.match(name):
                problems.append(f"libs.{arch} ships the device's own {name}")
            packages = owners.get(name, set())
            if not any(f"{package}.copyright" in licenses for package in packages):
                problems.append(f"libs.{arch}/{name} has no licence ({sorted(packages)})")

    # The zip holds the script and the game folder, each file as the folder has it.
    with zipfile.ZipFile(os.path.join(out, "crossings.zip")) as archive:
        entries = {entry.filename: entry for entry in archive.infolist()}
        expected_files = {"Crossings.sh"}
        for folder, _, files in os.walk(game_dir):
            for name in files:
                expected_files.add(os.path.relpath(os.path.join(folder, name), port))
        files = {name for name in entries if not name.endswith("/")}
        if files != expected_files:
            problems.append(f"the zip's files differ from the folder's: "
                            f"{sorted(files ^ expected_files)[:10]}")
        for name in sorted(files & expected_files):
            with open(os.path.join(port, name), "rb") as file:
                if archive.read(name) != file.read():
                    problems.append(f"the zip's {name} differs from the folder's")
            mode = entries[name].external_attr >> 16
            if (mode & 0o111 != 0) != os.access(os.path.join(port, name), os.X_OK):
                problems.append(f"the zip's {name} has another executable bit")
    return fail(problems)


def newest_glibc(path):
    """The newest GLIBC_ version that PATH needs (not weakly), or None when it is no ELF file."""
    with open(path, "rb") as file:
        if file.read(4) != b"\x7fELF":
            return None
    listing = subprocess.run(["readelf", "-V", "-W", path], capture_output=True, text=True,
                             check=True).stdout
    versions = [(0, 0)]
    for match in re.finditer(r"Name: GLIBC_(\d+)\.(\d+)(?:\.\d+)?\s+Flags: (\S+)", listing):
        if match.group(3) != "WEAK":
            versions.append((int(match.group(1)), int(match.group(2))))
    return max(versions)


def glibc(out):
    problems = []
    checked = 0
    with tempfile.TemporaryDirectory() as folder:
        with zipfile.ZipFile(os.path.join(out, "crossings.zip")) as archive:
            archive.extractall(folder)
        for path, _, files in os.walk(folder):
            for name in sorted(files):
                version = newest_glibc(os.path.join(path, name))
                if version is None:
                    continue
                checked += 1
                if version > GLIBC_LIMIT:
                    relative = os.path.relpath(os.path.join(path, name), folder)
                    problems.append(f"{relative} needs GLIBC_{version[0]}.{version[1]}")
    if checked < 2 * 5:
        problems.append(f"only {checked} ELF files found in the zip")
    if not problems:
        print(f"handheld_port: {checked} ELF files need no glibc newer than 2.30")
    return fail(problems)


def main(argv):
    if len(argv) == 3 and argv[1] == "conventions":
        return conventions(argv[2])
    if len(argv) == 3 and argv[1] == "glibc":
        return glibc(argv[2])
    print("usage: handheld_port.py conventions|glibc OUT", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
