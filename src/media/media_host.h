// What the presentation services do differently on SDL itself (desktop and console) and in the
// browser: turning a loaded picture into a sprite, rendering a line of text, and loading the music
// and the jingle.
// media_sdl.cpp and media_web.cpp each give one of the two; the build takes one.
#ifndef CROSSINGS_MEDIA_HOST_H
#define CROSSINGS_MEDIA_HOST_H

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

// A sprite in the display's format made from a loaded picture, its magenta pixels transparent;
// null when it cannot be made. The loaded picture stays the caller's.
SDL_Surface *make_sprite(SDL_Surface *loaded);

// The font's rendering of text in colour, handed back to release_text once drawn; null when it
// cannot be made. The browser keeps the last one and gives it again for the same font, text and
// colour (its rendering of a line costs a canvas of its own), until forget_text.
SDL_Surface *render_text(TTF_Font *font, const char *text, SDL_Color colour);
void release_text(SDL_Surface *rendered);

// Drops what render_text keeps of font, which is about to be closed.
void forget_text(TTF_Font *font);

// Whether the mixer was opened at start-up.
bool mixer_is_open();

// Loads the game's music from path; null when it cannot be read or fails is_safe_music
// (data_file.h).
Mix_Music *load_music(const char *path);

// Loads a WAV checked by is_safe_jingle; null when it cannot be read.
Mix_Chunk *load_jingle(const char *path);

#endif
