// Fuzz target: a picture file, checked and loaded as the game loads its sprites, then drawn.
#include "data_fuzz.h"

#include "screen.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    start_data_fuzz();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const char *path = "data/images/bg.png";
    write_data_file(path, data, size);
    SDL_Surface *sprite = load_sprite(path);
    draw_sprite_at(sprite, 0, 0);
    draw_sprite_at(sprite, 300, 220);
    free_sprite(sprite);
    return 0;
}
