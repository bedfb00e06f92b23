// Soak: a hundred menus and games in one process, as the program's main loop runs them, with the
// real pictures, font and music loaded each time; nothing may be left behind.
#include "null_pad.h"
#include "platform.h"
#include "platform_null.h"
#include "play_game.h"
#include "sdl_fixture.h"
#include "shell.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int GAMES = 100;
constexpr int FRAMES_PER_GAME = 40;
constexpr int MEASURE_AFTER = 10;
constexpr long RESIDENT_SLACK = 1024 * 1024;

// Resident set size of this process in bytes, from /proc.
long resident_bytes() {
    long pages = 0;
    long resident = 0;
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return -1;
    }
    int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

// One turn of the main loop: the menu (with a score, so it draws text too), then a game whose
// frames see the buttons a player uses most: switches, the volume, a pause; then quit. Returns
// the game's score, or -1 when the menu's choice did not start a game.
int menu_and_game(int round) {
    press(round % 2 == 0 ? BUTTON_B : BUTTON_Y);
    int mode = run_menu(round);
    GameState game{};
    GameMedia media{};
    if (!set_up_game(game, media, mode)) {
        return -1;
    }
    for (int frame = 0; frame < FRAMES_PER_GAME; frame++) {
        if (frame == 5) {
            press(BUTTON_UP);
            press(BUTTON_X);
            press(round % 2 == 0 ? BUTTON_VOLUME_UP : BUTTON_VOLUME_DOWN);
        }
        if (frame == 20) {
            press(BUTTON_START);
            press(BUTTON_START);
        }
        if (frame == FRAMES_PER_GAME - 1) {
            press(BUTTON_SELECT);
        }
        run_frame(game, media);
    }
    return tear_down_game(game, media);
}

} // namespace

TEST(Soak, HundredMenusAndGamesLeaveTheResidentSizeFlat) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    start_sdl_screen(true);
    long afterWarmUp = 0;
    for (int round = 1; round <= GAMES; round++) {
        ASSERT_GE(menu_and_game(round), 0) << "game " << round;
        if (round == MEASURE_AFTER) {
            afterWarmUp = resident_bytes();
        }
    }
    long atEnd = resident_bytes();
    ASSERT_GT(afterWarmUp, 0);
    std::printf("resident after game %d: %ld bytes, after game %d: %ld bytes\n", MEASURE_AFTER,
                afterWarmUp, GAMES, atEnd);
    // Under valgrind the resident size is the tool's own; the leak check there is valgrind's.
    if (std::getenv("CROSSINGS_SOAK_LEAK_CHECK") == nullptr) {
        EXPECT_LE(atEnd - afterWarmUp, RESIDENT_SLACK);
    }
}
