// A whole scripted session on the headless platform for comparing two builds of the game (x86 and
// ARM): the menu, a timed game and a lives game played by a fixed script of presses and clicks
// on the fake clock, with the game's own output lines, a checksum of every shown frame and the
// final scores on standard output. Two builds that agree print the same text.
#include "null_pad.h"
#include "platform.h"
#include "platform_null.h"
#include "play_game.h"
#include "rules.h"
#include "screen.h"
#include "shell.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Both games use this seed, so their cars come in the same order on every build.
constexpr unsigned SEED = 18;
// A lives game that the script cannot end ends here.
constexpr int MAX_FRAMES = 20000;

// FNV-1a over the screen's pixel values row by row (not its bytes or the rows' padding), so two
// builds agree exactly when they show the same colours.
std::uint32_t screen_checksum() {
    SDL_Surface *surface = get_screen();
    std::uint32_t hash = 2166136261u;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; y++) {
        const Uint16 *row = reinterpret_cast<const Uint16 *>(
            static_cast<const Uint8 *>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; x++) {
            hash = (hash ^ row[x]) * 16777619u;
        }
    }
    SDL_UnlockSurface(surface);
    return hash;
}

// The script of one frame in a timed game: every junction switched in turn, clicks on the tiles,
// the volume both ways, and one pause.
void timed_script(int frame) {
    if (frame % 23 == 0) {
        press(junction_button((frame / 23) % JUNCTIONS));
    }
    if (frame % 61 == 30) {
        null_click(125 + 70 * (frame / 61 % 2), 93 + 55 * (frame / 122 % 2));
    }
    if (frame == 500 || frame == 510) {
        press(BUTTON_VOLUME_DOWN);
    }
    if (frame == 900) {
        press(BUTTON_VOLUME_UP);
    }
    if (frame == 1200) {
        press(BUTTON_START);
        press(BUTTON_START);
    }
}

// The script of a lives game: the crossings switched seldom, so the waiting cars cost lives and
// the game ends.
void lives_script(int frame) {
    if (frame % 97 == 0) {
        press(junction_button((frame / 97) % JUNCTIONS));
    }
}

// Plays one game with the script, printing each frame's score and screen checksum; returns the
// final score as the shell gets it.
int play_scripted(int mode, void (*script)(int)) {
    GameState game = GameState();
    GameMedia media = GameMedia();
    if (!set_up_game(game, media, mode)) {
        std::printf("no game in mode %d\n", mode);
        return 0;
    }
    std::srand(SEED);
    int frame = 0;
    while (game.quit == 0 && frame < MAX_FRAMES) {
        script(frame);
        run_frame(game, media);
        std::printf("frame %d score %d lives %d checksum %08x\n", frame, game.score, game.lives,
                    static_cast<unsigned>(screen_checksum()));
        frame++;
    }
    int score = tear_down_game(game, media);
    std::printf("final score %d after %d frames\n", score, frame);
    return score;
}

// Shows the menu with the last score and answers it with the given button, as a player would.
int answer_menu(int lastScore, int button) {
    press(button);
    int choice = run_menu(lastScore);
    std::printf("menu with score %d checksum %08x choice %d\n", lastScore,
                static_cast<unsigned>(screen_checksum()), choice);
    return choice;
}

} // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (init_sdl() != 0 || create_screen() != 0) {
        std::puts("Init error");
        return 1;
    }
    init_audio();
    int score = -1;
    const int answers[] = {BUTTON_B, BUTTON_Y, BUTTON_SELECT};
    for (int button : answers) {
        int choice = answer_menu(score, button);
        if (choice == -1) {
            break;
        }
        std::puts("Starting game");
        score = play_scripted(choice, choice == MODE_TIMED ? timed_script : lives_script);
    }
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
