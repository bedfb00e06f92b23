// What the presentation services do differently on SDL itself (desktop and console) and in the
// browser: turning a loaded picture into a sprite, and loading the music and the jingle.
// media_sdl.cpp and media_web.cpp each give one of the two; the build takes one.
#ifndef CROSSINGS_MEDIA_HOST_H
#define CROSSINGS_MEDIA_HOST_H

#include <SDL.h>
#include <SDL_mixer.h>

// A sprite in the display's format made from a loaded picture, its magenta pixels transparent;
// null when it cannot be made. The loaded picture stays the caller's.
SDL_Surface *make_sprite(SDL_Surface *loaded);

// Whether the mixer was opened at start-up.
bool mixer_is_open();

// Loads the game's music from path; null when it cannot be read or fails is_safe_music
// (data_file.h).
Mix_Music *load_music(const char *path);

// Loads a WAV checked by is_safe_jingle; null when it cannot be read.
Mix_Chunk *load_jingle(const char *path);

#endif
