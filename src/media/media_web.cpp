// The presentation services' side in the browser, whose SDL keeps every surface in a canvas:
// sprites whose magenta pixels are made transparent (the browser's SDL ignores colour keys),
// the music as the OGG rendered from the module at build time, the jingle by its file name.
#include "media_host.h"

#include "data_file.h"

#include <string.h>

static const int MUSIC_PATH_SIZE = 256;
// Lines as long as the status line's, and longer, are kept.
static const int KEPT_TEXT_SIZE = 64;

// The last line rendered, kept while the same font draws it again in the same colour.
struct KeptText {
    TTF_Font *font;
    char text[KEPT_TEXT_SIZE];
    SDL_Color colour;
    SDL_Surface *rendered;
};
static KeptText keptText = {NULL, "", {0, 0, 0, 0}, NULL};

// The page's side, in dist/web/library_crossings.js: whether the browser's mixer has its audio
// context.
extern "C" int web_mixer_open();

SDL_Surface *make_sprite(SDL_Surface *loaded) {
    SDL_Surface *sprite = SDL_DisplayFormatAlpha(loaded);
    if (sprite == NULL || SDL_LockSurface(sprite) != 0) {
        return sprite;
    }
    const SDL_PixelFormat *format = sprite->format;
    Uint32 colour = format->Rmask | format->Bmask;
    Uint32 colourBits = format->Rmask | format->Gmask | format->Bmask;
    for (int y = 0; y < sprite->h; y++) {
        Uint32 *row =
            reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(sprite->pixels) + y * sprite->pitch);
        for (int x = 0; x < sprite->w; x++) {
            if ((row[x] & colourBits) == colour) {
                row[x] = 0;
            }
        }
    }
    SDL_UnlockSurface(sprite);
    return sprite;
}

// The status line changes once a second or when a car scores, and is drawn 40 times a second.
SDL_Surface *render_text(TTF_Font *font, const char *text, SDL_Color colour) {
    const SDL_Color &kept = keptText.colour;
    if (keptText.rendered != NULL && keptText.font == font && kept.r == colour.r &&
        kept.g == colour.g && kept.b == colour.b && strcmp(keptText.text, text) == 0) {
        return keptText.rendered;
    }
    SDL_Surface *rendered = TTF_RenderText_Solid(font, text, colour);
    if (rendered == NULL || strlen(text) >= sizeof keptText.text) {
        return rendered;
    }
    forget_text(keptText.font);
    keptText.font = font;
    memcpy(keptText.text, text, strlen(text) + 1);
    keptText.colour = colour;
    keptText.rendered = rendered;
    return rendered;
}

void release_text(SDL_Surface *rendered) {
    if (rendered != keptText.rendered) {
        SDL_FreeSurface(rendered);
    }
}

void forget_text(TTF_Font *font) {
    if (keptText.font == font && keptText.rendered != NULL) {
        SDL_FreeSurface(keptText.rendered);
        keptText.rendered = NULL;
        keptText.font = NULL;
    }
}

bool mixer_is_open() {
    return web_mixer_open() != 0;
}

// The module's path with its extension replaced by .ogg: the browser cannot play the module,
// so the build renders it to OGG beside it.
Mix_Music *load_music(const char *path) {
    char rendered[MUSIC_PATH_SIZE];
    const char *dot = strrchr(path, '.');
    size_t stem = dot != NULL ? static_cast<size_t>(dot - path) : strlen(path);
    if (stem + sizeof ".ogg" > sizeof rendered) {
        return NULL;
    }
    memcpy(rendered, path, stem);
    memcpy(rendered + stem, ".ogg", sizeof ".ogg");
    return is_safe_rendered_music(rendered) ? Mix_LoadMUS(rendered) : NULL;
}

// The browser's SDL_RWFromFile gives a small handle that may be 0, so the file goes by name.
Mix_Chunk *load_jingle(const char *path) {
    return Mix_LoadWAV(path);
}
