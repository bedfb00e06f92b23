// What the data files' fuzz targets share: SDL started as the program starts it, under the
// dummy video driver, in a folder of their own whose data/ each input is written into; and a
// sound device of our own that the target pulls the mix from, so a target hears what the
// mixer plays without an audio thread or a clock.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

// Starts SDL, the font engine, the screen and the mixer as the program does, in a fresh
// temporary folder with the data folders the game reads. Once per process.
void start_data_fuzz();

// Writes the input to path (under data/) as the file the game will read.
void write_data_file(const char *path, const uint8_t *data, size_t size);

// Has the mixer mix this many milliseconds of sound into the stand-in device, as the audio
// thread would while the game runs.
void pull_sound(int milliseconds);
