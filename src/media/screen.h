// The display surface and sprites: loading images in the display's format, drawing them, showing a
// frame.
#ifndef CROSSINGS_SCREEN_H
#define CROSSINGS_SCREEN_H

#include <SDL.h>

extern SDL_Surface *screen;

void set_screen(SDL_Surface *surface);
SDL_Surface *get_screen();

// Loads an image as a sprite in the display's format with magenta as its colour key.
// The caller owns the result; null when the file is missing, cannot be decoded, or is not a
// regular PNG file of at most MAX_PICTURE_SIDE pixels each way (data_file.h).
SDL_Surface *load_sprite(const char *path);

// Releases a sprite made by load_sprite; null is allowed.
void free_sprite(SDL_Surface *sprite);

// Blits the sprite's source rectangle (null: all of it) onto the screen at dest (null: 0, 0).
void draw_sprite(SDL_Surface *sprite, SDL_Rect *source, SDL_Rect *dest);

// Blits the whole sprite with its top-left corner at (x, y).
void draw_sprite_at(SDL_Surface *sprite, int x, int y);

// Told of each sprite that draw_sprite is given, with the top-left corner it is drawn at, and of
// each one that free_sprite releases. Every host fills them in (the media include nothing of the
// platform's): the headless host of the tests keeps a record of them, so that a test sees what a
// frame draws outside the screen too; the others do nothing.
void sprite_drawn(const SDL_Surface *sprite, int x, int y);
void sprite_released(const SDL_Surface *sprite);

void present_screen();
void fill_screen(SDL_Rect *area, int red, int green, int blue);
void save_screenshot(const char *path);

#endif
