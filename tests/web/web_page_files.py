"""The page's files: the four that any static web server hosts, all of them together at most
1.5 MB, and a data package that holds what the game reads.

Usage: web_page_files.py PAGE_DIR
"""
import os
import re
import sys

PAGE_FILES = {"index.html", "index.js", "index.wasm", "index.data"}
LIMIT = 1_500_000
# What the game reads, as the data package lists it: the pictures, the jingle, the music
# rendered to OGG and the font.
PACKAGED = ["/data/images/quillworks.png", "/data/images/menu.png", "/data/images/bg.png",
            "/data/images/roadvert.png", "/data/images/roadhorz.png", "/data/images/carup.png",
            "/data/images/cardown.png", "/data/images/carleft.png", "/data/images/carright.png",
            "/data/music/quill.wav", "/data/music/current.ogg", "/data/font/font.ttf"]


def main():
    page = sys.argv[1]
    if not os.path.isfile(os.path.join(page, "index.html")):
        print("SKIP: no page was built in", page)
        sys.exit(77)
    faults = []
    names = set(os.listdir(page))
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
    with open(os.path.join(page, "index.html"), encoding="utf-8") as html:
        for url in re.findall(r'(?:src|href)\s*=\s*"([^"]*)"', html.read()):
            if re.match(r"^[a-z]+:", url) and not url.startswith("data:"):
                faults.append(f"index.html loads {url} from elsewhere")
    for fault in faults:
        print("FAIL:", fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
