"""The page's files: the five of the game and the four for playing offline and installing it,
all of which any static web server hosts, together at most 1.5 MB, with compressed copies of the
text files; a data package that holds what the game reads at its start and not the music; the
sizes and digests of the fetched files in index.html as they are; a service worker whose
version is the digest of the game's five files and which knows each one's digest; and a
manifest with a name, the two icons, a display, landscape and a theme colour.

Usage: web_page_files.py PAGE_DIR
"""
import gzip
import hashlib
import json
import os
import re
import struct
import sys

import brotli

GAME_FILES = ["index.html", "index.js", "index.wasm", "index.data", "current.ogg"]
PAGE_FILES = set(GAME_FILES) | {"sw.js", "manifest.json", "icon-192.png", "icon-512.png"}
# The text files, which a browser that asks gets compressed, and what their copies must save.
COMPRESSED = ["index.html", "index.js", "sw.js"]
SAVING = 0.5
LIMIT = 1_500_000
# What the game reads at its start, as the data package lists it: the pictures, the jingle and
# the font.
PACKAGED = ["/data/images/quillworks.png", "/data/images/menu.png", "/data/images/bg.png",
            "/data/images/roadvert.png", "/data/images/roadhorz.png", "/data/images/carup.png",
            "/data/images/cardown.png", "/data/images/carleft.png", "/data/images/carright.png",
            "/data/music/quill.wav", "/data/font/font.ttf"]


def png_size(path):
    with open(path, "rb") as png:
        head = png.read(24)
    return struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None


def offline_faults(page):
    """What the service worker and the manifest lack."""
    faults = []
    digests = []
    for name in GAME_FILES:
        with open(os.path.join(page, name), "rb") as part:
            digests.append(hashlib.sha256(part.read()).hexdigest())
    version = hashlib.sha256(" ".join(digests).encode()).hexdigest()
    with open(os.path.join(page, "sw.js"), encoding="utf-8") as worker:
        found = re.findall(r"var VERSION = '([0-9a-f]*)';", worker.read())
    if found != [version]:
        faults.append(f"sw.js holds the version {found}, not the digest {version}")
    with open(os.path.join(page, "sw.js"), encoding="utf-8") as worker:
        kept = dict(re.findall(r"'([a-z.]+)': '([0-9a-f]{64})'", worker.read()))
    if kept != dict(zip(GAME_FILES, digests)):
        faults.append(f"sw.js holds the digests {kept}, not the files' own")
    with open(os.path.join(page, "manifest.json"), encoding="utf-8") as text:
        manifest = json.load(text)
    sizes = {icon["src"]: icon["sizes"] for icon in manifest.get("icons", [])}
    for size in (192, 512):
        name = f"icon-{size}.png"
        if sizes.get(name) != f"{size}x{size}" or png_size(os.path.join(page, name)) != (size, size):
            faults.append(f"the manifest lacks {name} at {size}x{size}")
    if not manifest.get("name") or not manifest.get("theme_color"):
        faults.append("the manifest lacks a name or a theme colour")
    if manifest.get("display") not in ("fullscreen", "standalone"):
        faults.append(f"the manifest's display is {manifest.get('display')}")
    if manifest.get("orientation") != "landscape":
        faults.append(f"the manifest's orientation is {manifest.get('orientation')}")
    return faults


def written_sizes(page):
    """Whether index.html holds the size and digest of each file it fetches, as they are."""
    with open(os.path.join(page, "index.html"), encoding="utf-8") as html:
        found = re.search(r"var BUILD_FILES = (\{.*?\}\});", html.read())
    if not found:
        return ["index.html holds no sizes of its files"]
    written = json.loads(found.group(1))
    faults = []
    for name in GAME_FILES[1:]:
        with open(os.path.join(page, name), "rb") as part:
            data = part.read()
        want = {"size": len(data), "sha256": hashlib.sha256(data).hexdigest()}
        if written.get(name) != want:
            faults.append(f"index.html says {name} is {written.get(name)}, not {want}")
    return faults


def main():
    page = sys.argv[1]
    if not os.path.isfile(os.path.join(page, "index.html")):
        print("SKIP: no page was built in", page)
        sys.exit(77)
    faults = []
    names = set(os.listdir(page))
    copies = {name for name in names if name.endswith((".br", ".gz"))}
    names -= copies
    for name in COMPRESSED:
        with open(os.path.join(page, name), "rb") as original:
            data = original.read()
        for suffix, unpack in ((".br", brotli.decompress), (".gz", gzip.decompress)):
            if name + suffix not in copies:
                faults.append(f"{name} has no {suffix} copy")
                continue
            with open(os.path.join(page, name + suffix), "rb") as copy:
                packed = copy.read()
            if unpack(packed) != data:
                faults.append(f"{name}{suffix} is not {name}")
            elif len(packed) > SAVING * len(data):
                faults.append(f"{name}{suffix} saves less than half of {name}")
    for copy in copies:
        if copy[:-3] not in names:
            faults.append(f"{copy} is the copy of no file of the page")
    if names != PAGE_FILES:
        faults.append(f"the page's files are {sorted(names)}, not {sorted(PAGE_FILES)}")
    sizes = {name: os.path.getsize(os.path.join(page, name)) for name in names}
    total = sum(sizes.values())
    print("page files:", ", ".join(f"{n} {s:,} B" for n, s in sorted(sizes.items())),
          f"- {total:,} B in all")
    if total > LIMIT:
        faults.append(f"the page's files take {total:,} bytes, more than {LIMIT:,}")
    with open(os.path.join(page, "index.js"), encoding="utf-8") as script:
        listed = set(re.findall(r'"filename":\s*"([^"]+)"', script.read()))
    for path in PACKAGED:
        if path not in listed:
            faults.append(f"the data package lacks {path}")
    # The browser plays no module; the package carries only what the page uses.
    if "/data/music/current.mod" in listed:
        faults.append("the data package carries the module, which the browser cannot play")
    if "/data/music/current.ogg" in listed:
        faults.append("the data package carries the music, which the page fetches after the start")
    faults += written_sizes(page)
    with open(os.path.join(page, "index.html"), encoding="utf-8") as html:
        for url in re.findall(r'(?:src|href)\s*=\s*"([^"]*)"', html.read()):
            if re.match(r"^[a-z]+:", url) and not url.startswith("data:"):
                faults.append(f"index.html loads {url} from elsewhere")
    faults += offline_faults(page)
    for fault in faults:
        print("FAIL:", fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
