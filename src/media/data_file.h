// Checks of a data file made before its loader reads it: only regular files, pictures of a sane
// size, jingles in a format the mixer converts safely.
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

// Whether path is a regular file, or a link to one. A FIFO, a device or a directory is not, so
// no loader ever waits on one. Never blocks.
bool is_regular_file(const char *path);

// Whether path is a regular PNG file whose header claims at most MAX_PICTURE_SIDE pixels each
// way. load_sprite asks this before decoding.
bool is_safe_picture(const char *path);

// Whether path is a regular RIFF WAVE file of 8- or 16-bit PCM with 1 to MAX_JINGLE_CHANNELS
// channels at MIN_JINGLE_RATE to MAX_JINGLE_RATE Hz, read as SDL's WAV loader reads it. ADPCM is
// refused: SDL 1.2's ADPCM decoders overrun their buffers on bad data. play_jingle asks this
// before opening the file.
bool is_safe_jingle(const char *path);

#endif
