"""Writes the web page's files pre-compressed beside them, NAME.br (Brotli) and NAME.gz (gzip),
for a server that sends them to browsers that ask for them; a file that would shrink by less
than a tenth (pictures, the music) has none, and copies left from an earlier build are removed.

Usage: compress_page.py PAGE_DIR
"""
import gzip
import os
import sys

import brotli

FILES = ["index.html", "index.js", "index.wasm", "index.data", "current.ogg", "sw.js",
         "manifest.json"]
# A copy must save at least this share of the file's bytes to be written.
SAVING = 0.1


def main():
    folder = sys.argv[1]
    for name in FILES:
        path = os.path.join(folder, name)
        with open(path, "rb") as original:
            data = original.read()
        for suffix, pack in ((".br", lambda d: brotli.compress(d, quality=11)),
                             (".gz", lambda d: gzip.compress(d, compresslevel=9, mtime=0))):
            packed = pack(data)
            if len(packed) <= (1 - SAVING) * len(data):
                with open(path + suffix, "wb") as copy:
                    copy.write(packed)
            elif os.path.exists(path + suffix):
                os.remove(path + suffix)


if __name__ == "__main__":
    main()
