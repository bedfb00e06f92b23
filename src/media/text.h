// Text drawing with the one open TrueType font.
#ifndef CROSSINGS_TEXT_H
#define CROSSINGS_TEXT_H

#include <SDL_ttf.h>

extern TTF_Font *currentFont;

// Starts the font engine; returns 0, or -1 when it does not start. Called once at start-up.
int start_font_engine();

// Opens data/font/font.ttf at the given size into currentFont (null when it cannot be read or
// is not a regular file).
void open_font(int pointSize);
void close_font();

// Draws Latin-1 text with its top-left corner at (x, y); nothing when no font is open.
void draw_text(int x, int y, const char *text, int red, int green, int blue);

#endif
