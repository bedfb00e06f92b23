"""Every input kept in tests/fuzz/regressions, put in the real program's data folder in place of
its kind of file: each picture there as every sprite (all but the menu's picture, which shows
that the menu has come), each jingle as the splash's jingle, each music file as the game's music,
each font as the font. The program must get through the splash, a game with frames played and
the menu, and exit with status 0."""

import os
import shutil
import sys

import harness as h

REGRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz",
                           "regressions")
PLACES = {
    "picture": ["images/quillworks.png", "images/bg.png", "images/carup.png",
                "images/cardown.png", "images/carleft.png", "images/carright.png",
                "images/roadvert.png", "images/roadhorz.png"],
    "jingle": ["music/quill.wav"],
    "music": ["music/current.mod"],
    "font": ["font/font.ttf"],
}


def cases():
    found = []
    for kind, places in PLACES.items():
        folder = os.path.join(REGRESSIONS, kind)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            found.append({"name": f"{kind} {name}", "input": os.path.join(folder, name),
                          "places": places})
    return found


def check(case):
    with h.temp_dir("crossings-regression-") as tmp, SERVERS.use() as x:
        h.copy_data(BUILD, tmp)
        for place in case["places"]:
            shutil.copyfile(case["input"], os.path.join(tmp, "data", place))
        with h.Program(EXE, tmp, x) as program:
            h.start_game(program, "b", MENU)
            program.wait_line(r"^Created car ")
            program.key("Escape")
            status = h.quit_from_menu(program, MENU)
        assert status == 0, f"exit status {status}; stderr: {program.stderr[-500:]!r}"
        assert program.texts().count("Starting game") == 1, program.texts()


if __name__ == "__main__":
    EXE = h.exe_from_argv()
    BUILD = h.build_dir_of(EXE)
    MENU = h.menu_picture(BUILD)
    CASES = cases()
    assert CASES, f"no regressions in {REGRESSIONS}"
    # Two workers, each with an X server of its own for all its cases.
    with h.ServerPerWorker() as SERVERS:
        status = h.run_cases(CASES, check, workers=2)
    sys.exit(status)
