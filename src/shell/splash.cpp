// The maker's splash screen, shown once at start-up while the jingle plays.
#include "shell.h"

#include "platform.h"
#include "screen.h"
#include "sound.h"

#include <stdint.h>

static const uint32_t SPLASH_MS = 2100;

void show_splash() {
    SDL_Surface *picture = load_sprite("data/images/quillworks.png");
    play_jingle("data/music/quill.wav");
    draw_sprite(picture, NULL, NULL);
    present_screen();
    sleep_ms(SPLASH_MS);
    // The splash reads nothing: what was pressed and let go meanwhile is gone, as on the console.
    forget_input();
    free_sprite(picture);
}
