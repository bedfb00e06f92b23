// Music, the splash jingle, the master volume and the pause.
#ifndef CROSSINGS_SOUND_H
#define CROSSINGS_SOUND_H

#include <SDL_mixer.h>

static const int START_VOLUME = 64;
static const int VOLUME_STEP = 10;

extern int masterVolume;

void volume_up();
void volume_down();
void apply_volume();
void set_volume(int volume);

// Pauses the music and blocks until button 8 is pressed, dropping every other event.
void pause_game();

// Loads a module and starts it repeating for ever; null (and silence) when the mixer is
// closed or the file cannot be read, is not a regular file or is larger than a module can be
// (is_safe_music in data_file.h).
Mix_Music *start_music(const char *path);

// Halts and releases music made by start_music; null is allowed.
void stop_music(Mix_Music *music);

// Has the mixer closed whenever the process ends through exit(), before the libraries' own
// clean-up runs; called by the shell once the mixer has been opened. Xlib ends the process with
// exit() when the X server goes away (a desktop session ending), and the audio thread must not
// go on mixing while sdl12-compat unloads SDL 2 under it.
void close_mixer_at_exit();

// Plays a WAV once on the first free channel; the sample is kept for the rest of the run.
// Silence when the file is not a WAV the mixer converts safely (is_safe_jingle in data_file.h).
void play_jingle(const char *path);

#endif
