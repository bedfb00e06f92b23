// Checks of a data file made before its loader reads it: only regular files, pictures of a sane
// size.
#ifndef CROSSINGS_DATA_FILE_H
#define CROSSINGS_DATA_FILE_H

#include <stdint.h>

// The largest picture load_sprite decodes, each way; the game's own are at most 320x240.
static const uint32_t MAX_PICTURE_SIDE = 1024;

// Whether path is a regular file, or a link to one. A FIFO, a device or a directory is not, so
// no loader ever waits on one. Never blocks.
bool is_regular_file(const char *path);

// Whether path is a regular PNG file whose header claims at most MAX_PICTURE_SIDE pixels each
// way. load_sprite asks this before decoding.
bool is_safe_picture(const char *path);

#endif
