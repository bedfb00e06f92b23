"""Sound that really plays: SDL's disk audio driver records the program's mix to a file while the
test presses keys under Xvfb. Each key press is marked by the file's size at that moment, so the
levels of the recorded stream can be read between the presses: the jingle over the splash, silence
on the menu, the music in a game, silence while paused, and the music's level after the volume
keys, against the same stretch of the tune at full level."""

import array
import math
import os
import sys
import time

import harness as h

RATE = 22050
FRAME_BYTES = 4  # signed 16-bit little-endian, two channels
# Below this the stream counts as silent, above SOUNDING as playing (full scale is 32767).
SILENT = 2.0
SOUNDING = 300.0
# The stretch of the tune compared across games, in seconds after the music's first sample.
COMPARE_FROM_S, COMPARE_TO_S = 1.0, 3.0
RATIO_TOLERANCE = 0.04

# One game per row: the volume keys pressed as soon as it is set up, and the music's level that
# must follow, as a share of the first game's (the mixer plays music at 128 until a key is used).
GAMES = [
    {"name": "music at the mixer's full level", "keys": [], "level": 128},
    {"name": "volume up from 64", "keys": ["plus"], "level": 74},
    {"name": "volume down twice from 74", "keys": ["minus", "minus"], "level": 54},
]


class Recording:
    """The disk driver's output file, read as frames of interleaved stereo samples."""

    def __init__(self, path):
        self.path = path

    def mark(self):
        """The stream position, in frames, that the mix has reached now."""
        return os.path.getsize(self.path) // FRAME_BYTES if os.path.exists(self.path) else 0

    def samples(self, start, end):
        with open(self.path, "rb") as stream:
            stream.seek(start * FRAME_BYTES)
            data = array.array("h")
            data.frombytes(stream.read(max(0, end - start) * FRAME_BYTES))
        if sys.byteorder != "little":
            data.byteswap()
        return data

    def rms(self, start, end):
        data = self.samples(start, end)
        assert len(data) > 0, f"nothing recorded between frames {start} and {end}"
        return math.sqrt(sum(s * s for s in data) / len(data))

    def first_sound(self, start, end):
        """The first frame at or after start with a sample that is not zero, or None."""
        data = self.samples(start, end)
        for i, value in enumerate(data):
            if value != 0:
                return start + i // 2
        return None


def frames(seconds):
    return int(seconds * RATE)


def session(_case):
    with h.temp_dir("crossings-sound-") as tmp, h.XServer() as x:
        recording = Recording(os.path.join(tmp, "mix.raw"))
        env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": recording.path,
               "SDL_DISKAUDIODELAY": "5"}
        with h.Program(EXE, BUILD, x, env) as program:
            program.window()
            time.sleep(1.0)
            splash_mark = recording.mark()
            assert splash_mark > 0, "the disk audio driver recorded nothing"
            jingle = recording.rms(0, splash_mark)
            print(f"     jingle level {jingle:.1f} during the splash", flush=True)
            assert jingle > SOUNDING, f"jingle level {jingle:.1f} during the splash"
            # The jingle lasts 1.5 s; after it the menu is silent.
            time.sleep(h.SPLASH_S + 0.6)
            quiet_from = recording.mark()
            time.sleep(0.5)
            menu = recording.rms(quiet_from, recording.mark())
            assert menu < SILENT, f"level {menu:.1f} on the menu after the jingle"

            reference = None
            for game in GAMES:
                before = recording.mark()
                start = program.line_count()
                program.key("b")
                program.wait_line(r"^Set up roads$", 5, start)
                if game["keys"]:
                    program.key(*game["keys"])
                pressed = recording.mark()
                music = h.wait_until(lambda: recording.first_sound(before, recording.mark()), 3)
                assert music is not None, f"{game['name']}: no music in the game"
                lo, hi = music + frames(COMPARE_FROM_S), music + frames(COMPARE_TO_S)
                assert pressed + frames(0.3) < lo, "the volume keys came too late for the plan"
                assert h.wait_until(lambda: recording.mark() > hi, 10), "the recording stalled"
                level = recording.rms(lo, hi)
                print(f"     {game['name']}: level {level:.1f}", flush=True)
                if reference is None:
                    reference = level
                    assert level > SOUNDING, f"music level {level:.1f} in the game"
                    check_pause(program, recording)
                else:
                    ratio, want = level / reference, game["level"] / 128
                    assert abs(ratio - want) <= RATIO_TOLERANCE, (
                        f"{game['name']}: music at {ratio:.3f} of full, expected {want:.3f}")
                program.key("Escape")
                time.sleep(0.5)
            program.key("Escape")
            assert program.wait_exit(3) == 0


def check_pause(program, recording):
    """Space silences the music until Space is pressed again."""
    program.key("space")
    time.sleep(0.3)
    paused_from = recording.mark()
    time.sleep(0.8)
    paused = recording.rms(paused_from, recording.mark())
    assert paused < SILENT, f"level {paused:.1f} while paused"
    program.key("space")
    time.sleep(0.3)
    resumed_from = recording.mark()
    time.sleep(0.5)
    resumed = recording.rms(resumed_from, recording.mark())
    assert resumed > SOUNDING, f"level {resumed:.1f} after the pause"


if __name__ == "__main__":
    EXE = h.exe_from_argv()
    BUILD = h.build_dir_of(EXE)
    sys.exit(h.run_cases([{"name": "jingle, music, pause and volume"}], session))
