"""SDL stays in the presentation services and the platform layer.

No file in src/shell or src/game includes an SDL header itself (SDL, SDL_image, SDL_ttf, SDL_mixer)
or calls a function of those libraries, and none names SDL's integer types (Uint32, Sint16 ...):
the game's own words are its buttons, inputs and <stdint.h> types. The only SDL types they name are
the ones the presentation services' calls take and give (a sprite's SDL_Surface, an SDL_Rect),
and a source file names one only on a line that makes such a call. The platform's headers that the
shell or the game include are their interface to the platform and are held to the same rules.
SDL's event type is the platform's alone, every other layer reads the game's own input. Comments
and string literals are not code and are skipped.

Usage: layers.py SOURCE_DIR
"""

import os
import re
import sys

SDL_FREE = ["shell", "game"]
SDL_HEADER = re.compile(r'^\s*#\s*include\s*[<"](SDL[A-Za-z0-9_]*\.h|SDL/[^>"]+)[>"]', re.M)
LOCAL_HEADER = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SDL_CALL = re.compile(r"\b((?:SDL|TTF|Mix|IMG)_[A-Za-z0-9_]+)\s*\(")
SDL_TYPE = re.compile(r"\b(SDL_[A-Za-z0-9_]+|[US]int(?:8|16|32|64))\b(?!\s*\()")
SDL_EVENT = re.compile(r"\bSDL_Event\b")
# A function's name where a header declares it: a name then "(", after a type.
DECLARED_CALL = re.compile(r"[\w*&]\s+\**([a-z_][a-z0-9_]*)\s*\(")
# Comments and string or character literals, which may name SDL freely.
NOT_CODE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def code_of(text):
    """The text with comments and literals blanked, lines kept where they were."""
    return NOT_CODE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def line_of(text, position):
    return text.count("\n", 0, position) + 1


def read(path):
    with open(path, encoding="utf-8") as source:
        return source.read()


def sources(src, layer):
    folder = os.path.join(src, layer)
    return [os.path.join(folder, n) for n in sorted(os.listdir(folder)) if n.endswith((".cpp", ".h"))]


def media_words(src):
    """The SDL types the presentation services' headers use, and the calls they declare."""
    types, calls = set(), set()
    for path in sources(src, "media"):
        if not path.endswith(".h"):
            continue
        code = code_of(read(path))
        types.update(m.group(1) for m in SDL_TYPE.finditer(code) if m.group(1).startswith("SDL_"))
        calls.update(m.group(1) for m in DECLARED_CALL.finditer(code))
    return types, calls


def platform_interface(src):
    """The platform's headers that the shell or the game include."""
    headers = set()
    for layer in SDL_FREE:
        for path in sources(src, layer):
            for match in LOCAL_HEADER.finditer(read(path)):
                header = os.path.join(src, "platform", match.group(1))
                if os.path.exists(header):
                    headers.add(header)
    return sorted(headers)


def sdl_free_faults(src, path, shown, media_types, media_calls):
    """What a file of the shell, of the game or of their interface to the platform does with SDL."""
    found = []
    text = read(path)
    code = code_of(text)
    lines = code.split("\n")
    for match in SDL_HEADER.finditer(text):
        found.append(f"{shown}:{line_of(text, match.start())}: includes {match.group(1)}")
    for match in SDL_CALL.finditer(code):
        found.append(f"{shown}:{line_of(code, match.start())}: calls {match.group(1)}")
    for match in SDL_TYPE.finditer(code):
        name, line = match.group(1), line_of(code, match.start())
        if name not in media_types:
            found.append(f"{shown}:{line}: names SDL's {name}")
        elif path.endswith(".cpp"):
            called = {m.group(1) for m in re.finditer(r"\b([a-z_][a-z0-9_]*)\s*\(", lines[line - 1])}
            if not called & media_calls:
                found.append(f"{shown}:{line}: holds an {name} that no media call gives or takes")
    return found


def faults(src):
    media_types, media_calls = media_words(src)
    found = []
    checked = [p for layer in SDL_FREE for p in sources(src, layer)] + platform_interface(src)
    for path in checked:
        shown = os.path.relpath(path, os.path.dirname(src))
        found += sdl_free_faults(src, path, shown, media_types, media_calls)
    for folder, _, names in os.walk(src):
        if os.path.relpath(folder, src).split(os.sep)[0] == "platform":
            continue
        for name in sorted(n for n in names if n.endswith((".cpp", ".h"))):
            path = os.path.join(folder, name)
            code = code_of(read(path))
            shown = os.path.relpath(path, os.path.dirname(src))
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
    print("layers: shell, game and their platform headers use no SDL of their own beyond the media's "
          "types; SDL_Event stays in platform")
    return 0


if __name__ == "__main__":
    sys.exit(main())
