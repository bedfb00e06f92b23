// Fuzzing whole games: random button streams through the headless driver, unpaced, with the
// game's invariants checked after every frame.
#include "game_checks.h"
#include "null_pad.h"
#include "platform.h"
#include "platform_null.h"
#include "play_game.h"
#include "sdl_fixture.h"
#include "sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr int GAMES = 1000;
// Most games are short; every LONG_EVERY-th runs a whole timed game's length, long enough for
// the traffic to fill every slot and every lane.
constexpr int SHORT_FRAMES = 300;
constexpr int LONG_FRAMES = 2400;
constexpr int LONG_EVERY = 10;
constexpr int QUIT_ONE_IN = 4000;

// Queues the frame's random presses: none most frames, sometimes a burst of any index the pad
// can send (and some it cannot), a pause with junk inside it, or quit.
void push_random_buttons(std::mt19937 &random) {
    unsigned roll = random() % 100;
    if (roll < 70) {
        return;
    }
    if (roll < 95) {
        int count = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < count; i++) {
            int button = static_cast<int>(random() % 24);
            if (button == BUTTON_START || button == BUTTON_SELECT) {
                continue;
            }
            if (random() % 2 == 0) {
                press(button);
            } else {
                null_push_button(button, random() % 2 == 0);
            }
        }
        return;
    }
    if (roll < 99) {
        // The pause ends only on the next press of Start: everything in between is dropped.
        press(BUTTON_START);
        for (int i = static_cast<int>(random() % 5); i > 0; i--) {
            int button = static_cast<int>(random() % BUTTON_COUNT);
            if (button != BUTTON_START) {
                press(button);
            }
        }
        null_push_button(BUTTON_START, true);
        return;
    }
    if (random() % (QUIT_ONE_IN / 100) == 0) {
        press(BUTTON_SELECT);
    }
}

class Fuzz : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        start_sdl_screen(true);
    }
};

} // namespace

TEST_F(Fuzz, RandomButtonStreamsKeepEveryInvariantInEveryFrame) {
    int longest = 0;
    int mostCars = 0;
    int fullLanes = 0;
    for (int round = 0; round < GAMES; round++) {
        SCOPED_TRACE("game " + std::to_string(round));
        std::mt19937 random(static_cast<unsigned>(round));
        const int mode = round % 2 == 0 ? MODE_TIMED : MODE_LIVES;
        const int frames = round % LONG_EVERY == 0 ? LONG_FRAMES : SHORT_FRAMES;
        GameState game{};
        GameMedia media{};
        ASSERT_TRUE(set_up_game(game, media, mode));
        std::srand(static_cast<unsigned>(round));
        int frame = 0;
        for (; game.quit == 0 && frame < frames; frame++) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            push_random_buttons(random);
            run_checked_frame(game, media);
            if (HasFatalFailure()) {
                tear_down_game(game, media);
                return;
            }
            int total = 0;
            for (int count : game.laneCount) {
                total += count;
                fullLanes += count == LANE_LIMIT;
            }
            mostCars = std::max(mostCars, total);
        }
        if (mode == MODE_TIMED && frame == LONG_FRAMES) {
            EXPECT_NE(game.quit, 0) << "a timed game lasts 2400 frames";
        }
        longest = std::max(longest, frame);
        const int score = game.score;
        EXPECT_EQ(tear_down_game(game, media), score);
        // Whatever a game left queued (a release, a pause's last press) is not the next game's.
        drain_inputs();
    }
    // The streams must have reached the limits whose checks they exercise.
    EXPECT_EQ(longest, LONG_FRAMES);
    EXPECT_EQ(mostCars, CAR_SLOTS);
    EXPECT_GT(fullLanes, 0);
}
