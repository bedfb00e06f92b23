"""SDL stays in the presentation services and the platform layer.

No file in src/shell or src/game includes an SDL header itself (SDL, SDL_image, SDL_ttf, SDL_mixer)
or calls a function of those libraries; SDL's event type is the platform's alone, every other
layer reads the game's own input. Comments and string literals are not code and are skipped.

Usage: layers.py SOURCE_DIR
"""

import os
import re
import sys

SDL_FREE = ["shell", "game"]
SDL_HEADER = re.compile(r'^\s*#\s*include\s*[<"](SDL[A-Za-z0-9_]*\.h|SDL/[^>"]+)[>"]', re.M)
SDL_CALL = re.compile(r"\b((?:SDL|TTF|Mix|IMG)_[A-Za-z0-9_]+)\s*\(")
SDL_EVENT = re.compile(r"\bSDL_Event\b")
# Comments and string or character literals, which may name SDL freely.
NOT_CODE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def code_of(text):
    """The text with comments and literals blanked, lines kept where they were."""
    return NOT_CODE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def line_of(text, position):
    return text.count("\n", 0, position) + 1


def faults(src):
    found = []
    for folder, _, names in os.walk(src):
        layer = os.path.relpath(folder, src).split(os.sep)[0]
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            shown = os.path.relpath(path, os.path.dirname(src))
            with open(path, encoding="utf-8") as source:
                text = source.read()
            code = code_of(text)
            if layer in SDL_FREE:
                for match in SDL_HEADER.finditer(text):
                    found.append(f"{shown}:{line_of(text, match.start())}: includes {match.group(1)}")
                for match in SDL_CALL.finditer(code):
                    found.append(f"{shown}:{line_of(code, match.start())}: calls {match.group(1)}")
            if layer != "platform":
                for match in SDL_EVENT.finditer(code):
                    found.append(f"{shown}:{line_of(code, match.start())}: uses SDL_Event")
    return found


def main():
    src = os.path.join(sys.argv[1], "src")
    found = faults(src)
    for fault in found:
        print(fault)
    if found:
        print(f"layers: {len(found)} uses of SDL outside media and platform")
        return 1
    print("layers: shell and game use no SDL of their own; SDL_Event stays in platform")
    return 0


if __name__ == "__main__":
    sys.exit(main())
