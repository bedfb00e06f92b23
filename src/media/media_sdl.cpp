// The presentation services' side on SDL itself (desktop and console): colour-keyed sprites in
// the display's format, the module and the jingle through SDL_mixer's own loaders.
#include "media_host.h"

#include "data_file.h"

SDL_Surface *make_sprite(SDL_Surface *loaded) {
    SDL_Surface *sprite = SDL_DisplayFormat(loaded);
    if (sprite != NULL) {
        SDL_SetColorKey(sprite, SDL_SRCCOLORKEY, SDL_MapRGB(sprite->format, 255, 0, 255));
    }
    return sprite;
}

SDL_Surface *render_text(TTF_Font *font, const char *text, SDL_Color colour) {
    return TTF_RenderText_Solid(font, text, colour);
}

void release_text(SDL_Surface *rendered) {
    SDL_FreeSurface(rendered);
}

void forget_text(TTF_Font *) {}

bool mixer_is_open() {
    return Mix_QuerySpec(NULL, NULL, NULL) != 0;
}

Mix_Music *load_music(const char *path) {
    return is_safe_music(path) ? Mix_LoadMUS(path) : NULL;
}

Mix_Chunk *load_jingle(const char *path) {
    SDL_RWops *stream = SDL_RWFromFile(path, "rb");
    return stream != NULL ? Mix_LoadWAV_RW(stream, 1) : NULL;
}
