// The display surface and sprites: loading, drawing and presenting.
#include "screen.h"

#include "data_file.h"
#include "media_host.h"
#include "platform.h"

#include <SDL_image.h>
#include <stdio.h>

// Turns picture files into sprites and draws them on the one surface kept in screen. A picture is
// checked, decoded and converted by make_sprite, which needs the video mode set first. Drawing and
// presenting do nothing while screen is null.
SDL_Surface *screen = NULL;

void set_screen(SDL_Surface *surface) {
    screen = surface;
}

SDL_Surface *get_screen() {
    return screen;
}

SDL_Surface *load_sprite(const char *path) {
    SDL_Surface *loaded = is_safe_picture(path) ? IMG_Load(path) : NULL;
    if (loaded == NULL) {
        fprintf(stderr, "crossings: cannot load %s\n", path);
        return NULL;
    }
    SDL_Surface *sprite = make_sprite(loaded);
    // The decoded picture is still ours after make_sprite, so it goes whether or not the
    // conversion worked.
    SDL_FreeSurface(loaded);
    if (sprite == NULL) {
        fprintf(stderr, "crossings: cannot convert %s\n", path);
    }
    return sprite;
}

void free_sprite(SDL_Surface *sprite) {
    sprite_released(sprite);
    SDL_FreeSurface(sprite);
}

void draw_sprite(SDL_Surface *sprite, SDL_Rect *source, SDL_Rect *dest) {
    // Comes before the null checks, so the host hears of draws without a screen, and before the
    // blit, which writes the clipped rectangle back into dest.
    sprite_drawn(sprite, dest != NULL ? dest->x : 0, dest != NULL ? dest->y : 0);
    if (sprite == NULL || screen == NULL) {
        return;
    }
    SDL_UpperBlit(sprite, source, screen, dest);
}

void draw_sprite_at(SDL_Surface *sprite, int x, int y) {
    // The blit reads only the corner of dest, so a zero size hides nothing.
    SDL_Rect dest = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    draw_sprite(sprite, NULL, &dest);
}

void present_screen() {
    if (screen != NULL) {
        SDL_Flip(screen);
    }
}

void fill_screen(SDL_Rect *area, int red, int green, int blue) {
    if (screen == NULL) {
        return;
    }
    SDL_FillRect(screen, area,
                 SDL_MapRGB(screen->format, static_cast<Uint8>(red), static_cast<Uint8>(green),
                            static_cast<Uint8>(blue)));
}

void save_screenshot(const char *path) {
    if (screen == NULL) {
        return;
    }
    SDL_SaveBMP_RW(screen, SDL_RWFromFile(path, "wb"), 1);
}
