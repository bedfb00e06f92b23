// Checks of a data file made before its loader reads it: only regular files, pictures of a sane
// size, jingles in a format the mixer converts safely and of a sane length, music of a kind the
// mixer reads safely and of a sane size.
#ifndef CROSSINGS_DATA_FILE_H
#define CROSSINGS_DATA_FILE_H

#include <stdint.h>

// The largest picture load_sprite decodes, each way; the game's own are at most 320x240.
static const uint32_t MAX_PICTURE_SIDE = 1024;

// The jingle formats play_jingle hands to the mixer. Within these, SDL 1.2's rate and channel
// conversion stays inside its fixed table of filter steps for any output the mixer may get; far
// outside (2 Hz, 20 MHz, no channels) it wrote past the table and crashed.
static const uint32_t MIN_JINGLE_RATE = 4000;
static const uint32_t MAX_JINGLE_RATE = 192000;
static const uint32_t MAX_JINGLE_CHANNELS = 2;

// The largest jingle file, and the most seconds of sound it may hold at its own format. SDL's WAV
// loader reads the file up to the end of its sound whole, and the mixer converts that into a
// buffer many times as large (8-bit mono at 4 kHz into 16-bit stereo at 22 kHz or more), which
// stays for the whole run; at some hundreds of MiB the buffer's length, an int, wrapped and the
// conversion wrote past it. The game's jingle is 1.5 s, 66 kB. Ten seconds fit in 4 MiB up to
// 96 kHz stereo (5 s at the highest rate), and at these bounds the buffer stays under 8 MiB on
// classic SDL and under 32 MiB by sdl12-compat's reckoning.
static const uint32_t MAX_JINGLE_BYTES = 4 * 1024 * 1024;
static const uint32_t MAX_JINGLE_SECONDS = 10;

// The largest music file. A ProTracker module holds at most 31 samples of 128 kB and 128
// patterns of 1 kB, some 4.1 MiB; the mixer's music loaders hold a whole module in memory, the
// samples at twice their size.
static const uint32_t MAX_MUSIC_BYTES = 8 * 1024 * 1024;

// Whether path is a regular file, or a link to one. A FIFO, a device or a directory is not, so
// no loader ever waits on one. Never blocks.
bool is_regular_file(const char *path);

// Whether path is a regular PNG file whose header claims at most MAX_PICTURE_SIDE pixels each
// way. load_sprite asks this before decoding.
bool is_safe_picture(const char *path);

// Whether path is a regular RIFF WAVE file of 8- or 16-bit PCM with 1 to MAX_JINGLE_CHANNELS
// channels at MIN_JINGLE_RATE to MAX_JINGLE_RATE Hz, read as SDL's WAV loader reads it, of at
// most MAX_JINGLE_BYTES and MAX_JINGLE_SECONDS of that format. ADPCM is refused: SDL 1.2's ADPCM
// decoders overrun their buffers on bad data. play_jingle asks this before opening the file.
bool is_safe_jingle(const char *path);

// Whether path is a regular file of at most MAX_MUSIC_BYTES that the mixer reads safely: a
// ProTracker (4, 6 or 8 channels), Scream Tracker 3, Impulse Tracker or FastTracker 2 module,
// known by its signature as MikMod tells the formats apart, or a WAV or AIFF of 8- or 16-bit PCM
// in the jingle's rates and channels whose format the mixer's WAV streamer finds where it looks
// and whose sound lies within the file. Anything else is refused, so no file reaches a loader
// that crashes or leaks on it: a file shorter than the 12 bytes the mixer reads to tell its kind,
// a WAV whose first chunk is not "fmt ", a rate or channel count the conversion does not take, a
// module format of MikMod's other loaders. load_music asks this before loading.
bool is_safe_music(const char *path);

// Whether path is a regular file of at most MAX_MUSIC_BYTES: the browser's music, which the
// build renders from the module and the browser decodes itself.
bool is_safe_rendered_music(const char *path);

#endif
