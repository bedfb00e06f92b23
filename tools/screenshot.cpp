// Plays the first twelve seconds of a timed game headless, with a fixed run of cars and two
// switched crossings, and saves the last frame as a BMP: the picture at the top of the README.
#include "game_state.h"
#include "game_words.h"
#include "platform_null.h"
#include "play_game.h"
#include "screen.h"
#include "shell.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The random seed of the cars, chosen for a busy but readable scene.
constexpr unsigned SEED = 12;
// The frame whose picture is kept: 12 seconds in, the clock shows 48.
constexpr int SHOWN_FRAME = 480;

struct Press {
    int frame;
    int button;
};

// The two top crossings let the vertical roads through from frame 300 on.
const Press PRESSES[] = {{300, BUTTON_UP}, {300, BUTTON_X}};

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.bmp\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (init_sdl() == -1 || create_screen() == -1) {
        std::fprintf(stderr, "%s: SDL did not start: %s\n", argv[0], SDL_GetError());
        return 1;
    }
    init_audio();
    GameState game{};
    GameMedia media{};
    set_up_game(game, media, MODE_TIMED);
    std::srand(SEED);
    for (int frame = 0; frame <= SHOWN_FRAME; frame++) {
        for (const Press &press : PRESSES) {
            if (press.frame == frame) {
                null_push_button(press.button, true);
                null_push_button(press.button, false);
            }
        }
        run_frame(game, media);
    }
    save_screenshot(argv[1]);
    tear_down_game(game, media);
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
