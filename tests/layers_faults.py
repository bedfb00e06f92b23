"""The layers check finds each kind of SDL use it is there to find, and passes the uses it allows.

Each case writes a small source tree (a media header, a platform header, a shell and a game file)
into a fresh folder, with one line planted, and runs the check's own faults() on it.

Usage: layers_faults.py
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layers  # noqa: E402

MEDIA = """#include <SDL.h>
SDL_Surface *load_sprite(const char *path);
void draw_sprite(SDL_Surface *sprite, SDL_Rect *source, SDL_Rect *dest);
"""
PLATFORM = """#include <stdint.h>
struct SDL_Surface;
SDL_Surface *open_video_mode(int width, int height, int depth);
uint32_t get_ticks();
{planted}
"""
SHELL = """#include "platform.h"
#include "screen.h"
void show() {{
    SDL_Surface *picture = load_sprite("picture.png");
    draw_sprite(picture, NULL, NULL);
    {planted}
}}
"""
GAME = """// Uint32 and SDL_Event in a comment are no code.
const char *const NAME = "SDL_Init(";
{planted}
"""

# (what is planted, in which file, the fault the check must report, or None for a use it allows)
CASES = [
    ("", "shell", None),
    ("#include <SDL.h>", "game", "includes SDL.h"),
    ('#include "SDL_mixer.h"', "shell", "includes SDL_mixer.h"),
    ("int t = SDL_GetTicks();", "shell", "calls SDL_GetTicks"),
    ("Mix_PauseMusic();", "game", "calls Mix_PauseMusic"),
    ("Uint32 now;", "game", "names SDL's Uint32"),
    ("Sint16 x;", "shell", "names SDL's Sint16"),
    ("SDL_Color colour;", "shell", "names SDL's SDL_Color"),
    ("SDL_Surface *shown = open_video_mode(320, 240, 16);", "shell",
     "holds an SDL_Surface that no media call gives or takes"),
    ("SDL_Rect *all = 0;", "shell", "holds an SDL_Rect that no media call gives or takes"),
    ("SDL_Surface *again = load_sprite(\"other.png\");", "shell", None),
    ("struct Pictures { SDL_Surface *background; };", "game", None),
    ("SDL_Event event;", "game", "uses SDL_Event"),
    ("void sleep_ms(Uint32 ms);", "platform", "names SDL's Uint32"),
    ("#include <SDL.h>", "platform", "includes SDL.h"),
]


def write_tree(root, planted, where):
    files = {
        ("media", "screen.h"): MEDIA,
        ("platform", "platform.h"): PLATFORM.format(planted=planted if where == "platform" else ""),
        ("shell", "menu.cpp"): SHELL.format(planted=planted if where == "shell" else ""),
        ("game", "game.h"): GAME.format(planted=planted if where == "game" else ""),
    }
    for (folder, name), text in files.items():
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        with open(os.path.join(root, folder, name), "w", encoding="utf-8") as out:
            out.write(text)


def main():
    failures = []
    for planted, where, expected in CASES:
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, planted, where)
            found = layers.faults(root)
        if expected is None and found:
            failures.append(f"{planted!r} in {where}: reported {found}, expected nothing")
        elif expected is not None and not any(f.endswith(expected) for f in found):
            failures.append(f"{planted!r} in {where}: reported {found}, expected {expected!r}")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print("layers_faults: every planted use of SDL was reported, every allowed one passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
