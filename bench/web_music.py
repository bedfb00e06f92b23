"""The web page's music against the module as MikMod renders it: the module rendered once by
libmikmod (bench/render_module, the desktop game's player) and by openmpt123 (as the web build
renders it), then the latter encoded by oggenc at several qualities, and each decoded OGG's
level and its level in five bands measured with sox beside MikMod's. Prints, for each quality,
the file's size and bitrate, the worst difference of a band's level below 8 kHz from MikMod's
rendering, the top band's (8 to 11 kHz, where MikMod's mixer, which does not interpolate, adds
its own aliasing) and the worst band's difference from the OGG's own source (what the encoding
alone loses), as key=value words on standard error.

Usage: web_music.py MODULE RENDER_MODULE
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

RATE = 22050
QUALITIES = (-1, 0, 1, 2, 3, 4)
# The bands, in Hz: the bass, the low and high middle, the presence and the air below the
# 11,025 Hz that the mixer's rate keeps.
BANDS = ((20, 250), (250, 1000), (1000, 4000), (4000, 8000), (8000, 11000))


def rms_db(path, band=None):
    """The RMS level in dB of a sound file, or of one band of it."""
    effects = ["sinc", f"{band[0]}-{band[1]}"] if band else []
    out = subprocess.run(["sox", path, "-n", *effects, "stats"], capture_output=True, text=True,
                         check=True).stderr
    return float(re.search(r"^RMS lev dB\s+(-?[\d.]+|-inf)", out, re.M).group(1))


def levels(path):
    return [rms_db(path)] + [rms_db(path, band) for band in BANDS]


def seconds(path):
    out = subprocess.run(["soxi", "-D", path], capture_output=True, text=True, check=True)
    return float(out.stdout)


def worst(a, b, bands=len(BANDS)):
    """The largest difference in dB between two sets of band levels (the first bands alone)."""
    return max(abs(x - y) for x, y in zip(a[1:1 + bands], b[1:1 + bands]))


def main():
    module, renderer = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix="crossings-music-")
    try:
        subprocess.run([renderer, module], cwd=work, check=True)
        mikmod = os.path.join(work, "music.wav")
        source = os.path.join(work, "openmpt.wav")
        subprocess.run(["openmpt123", "-q", "--batch", "--samplerate", str(RATE), "--force",
                        "--output", source, module], check=True, stdout=subprocess.DEVNULL)
        # sox reads the WAV with a word on each chunk it skips.
        reference = levels(mikmod)
        rendered = levels(source)
        print(f"web_music_mikmod_seconds={seconds(mikmod):.2f} "
              f"web_music_openmpt_seconds={seconds(source):.2f} "
              f"web_music_renderers_band_db={worst(rendered, reference, 4):.2f} "
              f"web_music_renderers_top_db={rendered[5] - reference[5]:.2f} "
              f"web_music_renderers_level_db={rendered[0] - reference[0]:.2f}",
              file=sys.stderr, flush=True)
        length = seconds(source)
        for quality in QUALITIES:
            ogg = os.path.join(work, f"q{quality}.ogg")
            decoded = os.path.join(work, f"q{quality}.wav")
            subprocess.run(["oggenc", "-Q", "-q", str(quality), "-o", ogg, source], check=True)
            subprocess.run(["oggdec", "-Q", "-o", decoded, ogg], check=True,
                           stderr=subprocess.DEVNULL)
            size = os.path.getsize(ogg)
            heard = levels(decoded)
            print(f"web_music_quality={quality} web_music_bytes={size} "
                  f"web_music_kbps={size * 8 / length / 1000:.1f} "
                  f"web_music_band_db={worst(heard, reference, 4):.2f} "
                  f"web_music_top_db={heard[5] - reference[5]:.2f} "
                  f"web_music_encoding_db={worst(heard, rendered):.2f} "
                  f"web_music_level_db={heard[0] - reference[0]:.2f}",
                  file=sys.stderr, flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
