"""Sound that really plays: SDL's disk audio driver records the program's mix to a file while the
test presses keys under Xvfb. Each key press is marked by the file's size at that moment, so the
levels of the recorded stream can be read between the presses: the jingle over the splash at the
start volume against the jingle file's own level, silence on the menu, the music in a game,
silence while paused, and the music's level at the start volume and after the volume keys, against
the same stretch of the tune at full level; the volume keys pressed in the pause are dropped, so
the next game's volume starts where it was."""

import array
import math
import os
import sys
import wave

import harness as h

RATE = 22050
FRAME_BYTES = 4  # signed 16-bit little-endian, two channels
# Below this the stream counts as silent, above SOUNDING as playing (full scale is 32767).
SILENT = 2.0
SOUNDING = 300.0
# Each game's tune is kept for its first REFERENCE_S seconds; each game's level is compared with
# the full-level game's over COMPARE_S seconds of the same stretch of the tune, from EARLIEST_S
# after the music's first sample or, where the volume keys of either game came later, a little
# after them.
REFERENCE_S = 8.0
COMPARE_S = 2.0
EARLIEST_S = 1.0
KEYS_TAKEN_S = 0.3
# A game's level against the full one came 0.009 to 0.019 below the volume's share of 128 in
# eighteen runs (0.560 to 0.569 for 74, 0.405 to 0.413 for 54), which leaves a step of 9 to 11
# passing and fails one of 8 or 12. The jingle is mixed at exactly its channel's share.
RATIO_TOLERANCE = 0.025
# Volume keys pressed in the first game's pause: two ups and a down, so that whichever of them
# the pause took, the volume the next game starts from would move.
KEYS_IN_PAUSE = ["plus", "plus", "minus"]

# The volume the game starts at, which the jingle and the first game's music play at.
START_VOLUME = 64
FULL_VOLUME = 128

# One game per row: the volume keys pressed as soon as it is set up, and the music's level that
# must follow; the last game, at the full level, is the one the others are measured against.
GAMES = [
    {"name": "music at the start volume", "keys": [], "level": START_VOLUME},
    {"name": "volume up from 64, the keys in the pause before dropped", "keys": ["plus"],
     "level": 74},
    {"name": "volume down twice from 74", "keys": ["minus", "minus"], "level": 54},
    {"name": "volume up eight times from 54, to the full level", "keys": ["plus"] * 8,
     "level": FULL_VOLUME},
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


def file_level(path, seconds):
    """The level of a 16-bit PCM WAV over its first seconds from its first sample that is not
    zero: what the mixer plays of it at the full volume."""
    with wave.open(path, "rb") as jingle:
        assert jingle.getsampwidth() == 2 and jingle.getframerate() == RATE, path
        data = array.array("h")
        data.frombytes(jingle.readframes(jingle.getnframes()))
    if sys.byteorder != "little":
        data.byteswap()
    channels = jingle.getnchannels()
    first = next(i for i, value in enumerate(data) if value != 0) // channels * channels
    part = data[first:first + frames(seconds) * channels]
    return math.sqrt(sum(s * s for s in part) / len(part))


def expect_share(name, level, full, volume):
    """The level is the volume's share of the full one, within the tolerance."""
    ratio, want = level / full, volume / FULL_VOLUME
    print(f"     {name}: level {level:.1f} against {full:.1f} ({ratio:.3f})", flush=True)
    assert abs(ratio - want) <= RATIO_TOLERANCE, (
        f"{name}: at {ratio:.3f} of full, expected {want:.3f}")


def wait_recorded(recording, position):
    """Waits until the mix has reached the stream position (in frames); returns it."""
    assert h.wait_until(lambda: recording.mark() >= position, h.WAIT_S), "the recording stalled"
    return position


def session(_case):
    with h.temp_dir("crossings-sound-") as tmp, h.XServer() as x:
        recording = Recording(os.path.join(tmp, "mix.raw"))
        env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": recording.path,
               "SDL_DISKAUDIODELAY": "5"}
        with h.Program(EXE, BUILD, x, env) as program:
            program.window()
            # The first second of the stream from the jingle's first sample.
            begins = h.wait_until(lambda: recording.first_sound(0, recording.mark()), h.WAIT_S)
            assert begins is not None, "nothing sounded during the splash"
            wait_recorded(recording, begins + frames(1.0))
            jingle = recording.rms(begins, begins + frames(1.0))
            assert jingle > SOUNDING, f"jingle level {jingle:.1f} during the splash"
            expect_share("jingle during the splash", jingle,
                         file_level(os.path.join(BUILD, "data", "music", "quill.wav"), 1.0),
                         START_VOLUME)
            # The jingle lasts 1.5 s; after it the menu is silent.
            h.wait_menu(program, MENU)
            quiet_from = max(recording.mark(), begins + frames(1.6))
            wait_recorded(recording, quiet_from + frames(0.5))
            menu = recording.rms(quiet_from, quiet_from + frames(0.5))
            assert menu < SILENT, f"level {menu:.1f} on the menu after the jingle"

            # Where each game's music begins in the stream, and how far into its tune its volume
            # keys had been taken.
            played = []
            for game in GAMES:
                before = recording.mark()
                h.start_game(program, "b", MENU)
                if game["keys"]:
                    program.key(*game["keys"])
                pressed = recording.mark()
                music = h.wait_until(lambda: recording.first_sound(before, recording.mark()),
                                     h.WAIT_S)
                assert music is not None, f"{game['name']}: no music in the game"
                wait_recorded(recording, music + frames(REFERENCE_S))
                keys_taken = pressed - music + frames(KEYS_TAKEN_S) if game["keys"] else 0
                played.append((game, music, keys_taken))
                if len(played) == 1:
                    level = recording.rms(music + frames(EARLIEST_S),
                                          music + frames(EARLIEST_S + COMPARE_S))
                    assert level > SOUNDING, f"music level {level:.1f} in the game"
                    check_pause(program, recording)
                program.key("Escape")
            _, reference, reference_keys = played[-1]
            for game, music, keys_taken in played[:-1]:
                start = max(frames(EARLIEST_S), keys_taken, reference_keys)
                assert start + frames(COMPARE_S) <= frames(REFERENCE_S), (
                    f"the volume keys came {start / RATE:.1f} s into the tune, past "
                    f"{REFERENCE_S - COMPARE_S} s")
                level = recording.rms(music + start, music + start + frames(COMPARE_S))
                full = recording.rms(reference + start, reference + start + frames(COMPARE_S))
                expect_share(game["name"], level, full, game["level"])
            assert h.quit_from_menu(program, MENU) == 0


def check_pause(program, recording):
    """Space silences the music until Space is pressed again; the volume keys pressed meanwhile
    are dropped (the next game's level shows it). The stream is read from a fifth of a second
    after the game was seen to stand still (the sound mixed before it has been written by then),
    and from a fifth of a second after the first car the game creates again."""
    h.pause(program)
    program.key(*KEYS_IN_PAUSE)
    paused_from = wait_recorded(recording, recording.mark() + frames(0.2))
    wait_recorded(recording, paused_from + frames(0.8))
    paused = recording.rms(paused_from, paused_from + frames(0.8))
    assert paused < SILENT, f"level {paused:.1f} while paused"
    since = program.line_count()
    program.key("space")
    program.wait_line(r"^Created car ", h.WAIT_S, since)
    resumed_from = wait_recorded(recording, recording.mark() + frames(0.2))
    wait_recorded(recording, resumed_from + frames(0.5))
    resumed = recording.rms(resumed_from, resumed_from + frames(0.5))
    assert resumed > SOUNDING, f"level {resumed:.1f} after the pause"


if __name__ == "__main__":
    EXE = h.exe_from_argv()
    BUILD = h.build_dir_of(EXE)
    MENU = h.menu_picture(BUILD)
    sys.exit(h.run_cases([{"name": "jingle, music, pause and volume"}], session))
