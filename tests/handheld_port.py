#!/usr/bin/python3
# Checks the handheld port that scripts/handheld wrote into OUT (tests/handheld.sh runs it):
#   handheld_port.py conventions OUT   PortMaster's layout of the folder and of crossings.zip
#   handheld_port.py glibc OUT         the newest glibc version each ELF file in the zip needs
import fnmatch
import io
import json
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile

CMAKE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cmake")
GLIBC_LIMIT = (2, 30)
ZIP_LIMIT = 4 * 1024 * 1024
STAND_IN = "libunshipped.so"
METADATA = ["port.json", "README.md", "gameinfo.xml", "screenshot.png", "cover.png"]
LICENSE_NAME = re.compile(r"^LICENSE\.[a-z0-9][a-z0-9.+-]*\.txt$")


def port_architectures():
    """The port's architectures, PortMaster's name of each with its Debian name."""
    arches = {}
    with open(os.path.join(CMAKE, "architectures.txt")) as file:
        for line in file:
            fields = line.split()
            if len(fields) == 7 and not line.startswith("#") and fields[1] != "-":
                arches[fields[1]] = fields[0]
    return arches


def library_kinds():
    """(kind, pattern) of each entry of the port's list of libraries."""
    kinds = []
    with open(os.path.join(CMAKE, "handheld-libraries.txt")) as file:
        for line in file:
            fields = line.split()
            if fields and not fields[0].startswith("#"):
                kinds.extend((fields[0], pattern) for pattern in fields[1:])
    return kinds


def kind_of(name, kinds):
    for kind, pattern in kinds:
        if fnmatch.fnmatchcase(name, pattern):
            return kind
    return "unlisted"


def needed(path):
    listing = subprocess.run(["readelf", "-d", "-W", path], capture_output=True, text=True,
                             check=True).stdout
    return re.findall(r"\(NEEDED\).*\[(.*)\]", listing)


def fail(problems):
    for problem in problems:
        print("handheld_port:", problem, file=sys.stderr)
    return 1 if problems else 0


def deb_members(path):
    """The members of the ar archive that a .deb is: (name, bytes) for each."""
    with open(path, "rb") as deb:
        if deb.read(8) != b"!<arch>\n":
            raise ValueError(f"{path} is not a Debian package")
        while True:
            header = deb.read(60)
            if len(header) < 60:
                return
            size = int(header[48:58])
            yield header[:16].decode().strip().rstrip("/"), deb.read(size)
            deb.read(size % 2)


def deb_listing(path):
    """The package's name and the paths of its files, read in this process (dpkg-deb -c, a few
    processes for each of a sysroot's hundred packages, took most of the check's time); dpkg-deb
    reads what Python's tarfile cannot (zstd)."""
    package, names = None, None
    for member, data in deb_members(path):
        if not member.startswith(("control.tar", "data.tar")):
            continue
        try:
            tar = tarfile.open(fileobj=io.BytesIO(data))
        except tarfile.ReadError:
            return None
        with tar:
            if member.startswith("control.tar"):
                control = tar.extractfile("./control").read().decode()
                package = re.search(r"^Package: *(\S+)", control, re.M).group(1)
            else:
                names = [entry.name for entry in tar if not entry.isdir()]
    return package, names


def package_of_files(sysroot):
    """Each file name (not path) in the sysroot's packages, with the package that holds it."""
    owners = {}
    debs = os.path.join(sysroot, "debs")
    for deb in sorted(os.listdir(debs)):
        path = os.path.join(debs, deb)
        listing = deb_listing(path)
        if listing is None:
            package = subprocess.run(["dpkg-deb", "-f", path, "Package"], capture_output=True,
                                     text=True, check=True).stdout.strip()
            names = [line.split()[5] for line in
                     subprocess.run(["dpkg-deb", "-c", path], capture_output=True, text=True,
                                    check=True).stdout.splitlines()]
            listing = package, names
        package, names = listing
        for name in names:
            owners.setdefault(os.path.basename(name), set()).add(package)
    return owners


def check_metadata(port, arches, problems):
    """port.json and the launch script."""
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
        ("attr", "arch"): sorted(arches),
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

    script = os.path.join(port, "Crossings.sh")
    with open(script, "rb") as file:
        text = file.read()
    if not os.access(script, os.X_OK):
        problems.append("Crossings.sh is not executable")
    if b"\r" in text:
        problems.append("Crossings.sh has CR line endings")
    if not text.startswith(b"#!/bin/bash\n"):
        problems.append("Crossings.sh does not start with #!/bin/bash")
    # Each build runs on the firmware's own userland, so no 32-bit set-up is asked for.
    if b"PORT_32BIT" in text:
        problems.append("Crossings.sh sets PORT_32BIT, which only 32-bit programs on 64-bit "
                        "firmwares read")


def check_gameinfo(installed, problems):
    game = ElementTree.parse(os.path.join(installed, "crossings", "gameinfo.xml")).getroot()
    game = game.find("game")
    for tag in ["path", "name", "desc", "developer", "genre", "image"]:
        if game is None or not (game.findtext(tag) or "").strip():
            problems.append(f"gameinfo.xml's game lacks {tag}")
    if game is not None:
        for tag in ["path", "image"]:
            # Its paths are the ports folder's, where the zip is unpacked.
            if not os.path.isfile(os.path.join(installed, game.findtext(tag, ""))):
                problems.append(f"gameinfo.xml's {tag} names a file the zip lacks")


def check_libraries(out, game_dir, arches, licenses, problems):
    """libs.ARCH against the list: the shipped ones, the stand-in, none of the device's."""
    kinds = library_kinds()
    shipped = [pattern for kind, pattern in kinds if kind == "ship"]
    for arch, debian_arch in arches.items():
        program = os.path.join(game_dir, f"crossings.{arch}")
        if not os.access(program, os.X_OK):
            problems.append(f"crossings.{arch} is missing or not executable")
            continue
        libs = os.path.join(game_dir, f"libs.{arch}")
        owners = package_of_files(os.path.join(out, f"sysroot-{debian_arch}"))
        names = sorted(os.listdir(libs))
        for wanted in shipped:
            if wanted not in names:
                problems.append(f"libs.{arch} lacks {wanted}")
        for name in names:
            kind = kind_of(name, kinds)
            if name == STAND_IN:
                links = needed(os.path.join(libs, name))
                if links != ["libc.so.6"]:
                    problems.append(f"libs.{arch}/{name} links {links}, not the C library only")
                continue
            if kind != "ship":
                problems.append(f"libs.{arch} ships {name}, which the list calls {kind}")
            packages = owners.get(name, set())
            if not any(f"LICENSE.{package}.txt" in licenses for package in packages):
                problems.append(f"libs.{arch}/{name} has no licence ({sorted(packages)})")
        # Every library the program and the shipped ones link is shipped or the device's.
        for path in [program] + [os.path.join(libs, name) for name in names]:
            for link in needed(path):
                if link not in names and kind_of(link, kinds) != "device":
                    problems.append(f"{os.path.relpath(path, game_dir)} links {link}, which is "
                                    "neither shipped nor the device's")
        print(f"handheld_port: libs.{arch} holds {len(names)} libraries")


def conventions(out):
    problems = []
    arches = port_architectures()
    port = os.path.join(out, "crossings")
    for name in METADATA + ["Crossings.sh", "crossings"]:
        if not os.path.exists(os.path.join(port, name)):
            problems.append(f"the port's folder lacks {name}")
    if problems:
        return fail(problems)
    check_metadata(port, arches, problems)

    for folder, dirs, files in os.walk(port):
        for name in dirs + files:
            relative = os.path.relpath(os.path.join(folder, name), port)
            if relative.startswith("crossings/libs.") or relative.startswith("crossings/licenses/"):
                continue
            if relative not in ("Crossings.sh", "README.md") and name != name.lower():
                problems.append(f"{relative} is not lower case")

    game_dir = os.path.join(port, "crossings")
    license_dir = os.path.join(game_dir, "licenses")
    licenses = set(os.listdir(license_dir))
    for name in sorted(licenses):
        if not LICENSE_NAME.match(name) or not os.path.isfile(os.path.join(license_dir, name)):
            problems.append(f"licenses/{name} is not a LICENSE.<component>.txt file")
    for needed_name in ["LICENSE.crossings.txt", "LICENSE.fonts-dejavu-core.txt",
                        "LICENSE.libstdc++-and-libgcc.txt"]:
        if needed_name not in licenses:
            problems.append(f"licenses/ lacks {needed_name}")
    check_libraries(out, game_dir, arches, licenses, problems)

    # The zip: the script, the game folder as the port's folder has it, and the metadata in the
    # game folder, where PortMaster's installer looks; each file once, as the folder has it.
    archive_path = os.path.join(out, "crossings.zip")
    with zipfile.ZipFile(archive_path) as archive:
        names = [entry.filename for entry in archive.infolist()]
        entries = {entry.filename: entry for entry in archive.infolist()}
        if len(names) != len(set(names)):
            problems.append("the zip holds an entry twice")
        sources = {"Crossings.sh": "Crossings.sh"}
        sources.update({f"crossings/{name}": name for name in METADATA})
        for folder, _, files in os.walk(game_dir):
            for name in files:
                relative = os.path.relpath(os.path.join(folder, name), port)
                if relative in sources:
                    problems.append(f"the game folder has a second {relative}")
                sources[relative] = relative
        files = {name for name in names if not name.endswith("/")}
        if files != set(sources):
            problems.append(f"the zip's files differ from the folder's: "
                            f"{sorted(files ^ set(sources))[:10]}")
        for name in sorted(files & set(sources)):
            with open(os.path.join(port, sources[name]), "rb") as file:
                if archive.read(name) != file.read():
                    problems.append(f"the zip's {name} differs from the folder's")
            mode = entries[name].external_attr >> 16
            if (mode & 0o111 != 0) != os.access(os.path.join(port, sources[name]), os.X_OK):
                problems.append(f"the zip's {name} has another executable bit")
        pictures = [archive.read(f"crossings/{name}") for name in ["screenshot.png", "cover.png"]
                    if f"crossings/{name}" in files]
        if len(pictures) == 2 and pictures[0] == pictures[1]:
            problems.append("cover.png is the screenshot again")
        with tempfile.TemporaryDirectory() as installed:
            archive.extractall(installed)
            check_gameinfo(installed, problems)
    size = os.path.getsize(archive_path)
    if size > ZIP_LIMIT:
        problems.append(f"crossings.zip is {size} bytes, more than {ZIP_LIMIT}")
    print(f"handheld_port: crossings.zip is {size} bytes")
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
    if checked < 2 * len(port_architectures()):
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
