// The mixer, music, the splash jingle, the master volume and the music's pause.
#ifndef CROSSINGS_SOUND_H
#define CROSSINGS_SOUND_H

#include <SDL_mixer.h>

static const int START_VOLUME = 64;
static const int VOLUME_STEP = 10;

extern int masterVolume;

// Opens the mixer at 22050 Hz, 16-bit stereo, with a buffer of 128 sample frames; where no sound
// device opens, the game runs silent. Called once at start-up; close_audio closes it at the end,
// and so does any exit().
void open_audio();
void close_audio();

// Move masterVolume one step, within 0 to MIX_MAX_VOLUME, and give it to the music and the sounds.
void volume_up();
void volume_down();
void set_volume(int volume);

// Gives masterVolume as it stands to the music and every mixing channel.
void apply_volume();

// Stops the music where it is, and goes on from there.
void pause_music();
void resume_music();

// Loads a module and starts it repeating for ever; null (and silence) when the mixer is
// closed or the file cannot be read, is not a regular file or is larger than a module can be
// (is_safe_music in data_file.h).
Mix_Music *start_music(const char *path);

// Halts and releases music made by start_music; null is allowed.
void stop_music(Mix_Music *music);

// Plays a WAV once on the first free channel; the sample is kept for the rest of the run.
// Silence when the file is not a WAV the mixer converts safely (is_safe_jingle in data_file.h).
void play_jingle(const char *path);

#endif
