"""The game's own sources stay C++98, the newest C++ the console's GCC 4.x compilers know.

Compiles every .cpp and header under src/ on its own as strict C++98, and checks that the build's
compile_commands.json compiled every game source with -std=c++98 and -pedantic-errors. A later
change that brings in a newer construct, or a build change that compiles the game as newer C++,
fails here. The browser's own files (*_web.cpp, *_web.h) only build against emscripten's SDL:
they are compiled with em++ where it is installed, and are not in this build.

Usage: cxx98_sources.py CXX SOURCE_DIR BUILD_DIR "SDL_CFLAGS" [--build-flags-only]
With --build-flags-only (a second build of the same compiler and SDL flags, whose files another
build's run compiles already) only the build's flags are checked.
"""

import json
import os
import shlex
import shutil
import subprocess
import sys

STRICT_FLAGS = ["-std=c++98", "-pedantic-errors", "-Wall", "-Wextra", "-Werror", "-fsyntax-only"]
SUBSYSTEMS = ["shell", "game", "media", "platform"]
EMSCRIPTEN_SDL = "/usr/share/emscripten/cache/sysroot/include/SDL"


def is_web(path):
    return path.endswith(("_web.cpp", "_web.h"))


def game_files(src):
    files = []
    for folder, _, names in os.walk(src):
        files += [os.path.join(folder, n) for n in names if n.endswith((".cpp", ".h"))]
    return sorted(files)


def compile_errors(cxx, src, sdl_cflags, path):
    includes = ["-I" + os.path.join(src, s) for s in SUBSYSTEMS]
    cmd = [cxx] + STRICT_FLAGS + sdl_cflags + includes + ["-x", "c++", path]
    run = subprocess.run(cmd, capture_output=True, text=True)
    return None if run.returncode == 0 else run.stderr.strip()


def build_flag_faults(build, src, files):
    """Game sources the build compiled without the strict C++98 flags, or not at all."""
    with open(os.path.join(build, "compile_commands.json")) as db:
        entries = json.load(db)
    seen = {}
    for entry in entries:
        path = os.path.realpath(entry["file"])
        args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        seen.setdefault(path, []).append(args)
    faults = []
    for path in files:
        if not path.endswith(".cpp") or is_web(path):
            continue
        commands = seen.get(os.path.realpath(path))
        if not commands:
            faults.append(f"{path}: not compiled by the build")
            continue
        for args in commands:
            missing = [f for f in ("-std=c++98", "-pedantic-errors") if f not in args]
            if missing:
                faults.append(f"{path}: compiled without {' '.join(missing)}")
    return faults


def main():
    if len(sys.argv) not in (5, 6) or sys.argv[5:] not in ([], ["--build-flags-only"]):
        sys.exit('usage: cxx98_sources.py CXX SOURCE_DIR BUILD_DIR "SDL_CFLAGS" [--build-flags-only]')
    cxx, root, build, sdl_cflags = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4].split()
    flags_only = len(sys.argv) == 6
    src = os.path.join(root, "src")
    files = game_files(src)
    faults = []
    emxx = shutil.which("em++")
    # emcc's tools run on node and load Debian's JavaScript modules from there.
    os.environ["NODE_PATH"] = "/usr/share/nodejs"
    for path in [] if flags_only else files:
        if is_web(path):
            if emxx is None:
                print(f"{path}: em++ is not installed, not checked")
                continue
            errors = compile_errors(emxx, src, ["-isystem", EMSCRIPTEN_SDL], path)
        else:
            errors = compile_errors(cxx, src, sdl_cflags, path)
        if errors is not None:
            faults.append(f"{path} is not strict C++98:\n{errors}")
    faults += build_flag_faults(build, src, files)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        sys.exit(1)
    if flags_only:
        print("cxx98_sources: the build compiled every game source as strict C++98")
    else:
        print(f"cxx98_sources: {len(files)} game files are strict C++98")


if __name__ == "__main__":
    main()
