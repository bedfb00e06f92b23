// Text drawing with the one open TrueType font.
#include "text.h"

#include "data_file.h"
#include "media_host.h"
#include "screen.h"

#include <stdio.h>

// Draws lines of text with the font held in currentFont. The engine must be started before
// open_font, and close_font must come before another open_font, which overwrites the pointer. Each
// line is rendered, drawn as a sprite and handed back.
TTF_Font *currentFont = NULL;

static const char *const FONT_PATH = "data/font/font.ttf";

int start_font_engine() {
    return TTF_Init() == -1 ? -1 : 0;
}

void open_font(int pointSize) {
    currentFont = is_regular_file(FONT_PATH) ? TTF_OpenFont(FONT_PATH, pointSize) : NULL;
    if (currentFont == NULL) {
        fprintf(stderr, "crossings: cannot load %s\n", FONT_PATH);
    }
}

void close_font() {
    if (currentFont != NULL) {
        // Done first, so no kept line can match a later font opened at the same address.
        forget_text(currentFont);
        TTF_CloseFont(currentFont);
        currentFont = NULL;
    }
}

void draw_text(int x, int y, const char *text, int red, int green, int blue) {
    if (currentFont == NULL) {
        return;
    }
    SDL_Color colour = {static_cast<Uint8>(red), static_cast<Uint8>(green),
                        static_cast<Uint8>(blue), 0};
    SDL_Surface *rendered = render_text(currentFont, text, colour);
    draw_sprite_at(rendered, x, y);
    release_text(rendered);
}
