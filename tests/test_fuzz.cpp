// Fuzzing whole games: random button streams through the headless driver, unpaced, with the
// game's invariants checked after every frame.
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
// A timed game's clock as the player knows it: 60 seconds of 40 frames each.
constexpr int CLOCK_SECONDS = 60;
constexpr int FRAMES_A_SECOND = 40;

// Lane lines: x of vertical movers and y of horizontal ones, by direction and lane.
constexpr int LANE_LINE[4][2] = {{126, 196}, {113, 183}, {96, 150}, {83, 138}};

void press(int button) {
    null_push_button(button, true);
    null_push_button(button, false);
}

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

// What one frame may do to the state, given the state before it; fails the test otherwise.
void check_frame(const GameState &before, const GameState &game) {
    ASSERT_EQ(game.frameCount, before.frameCount + 1);
    ASSERT_EQ(game.mode, before.mode);
    ASSERT_GE(game.score, before.score);
    ASSERT_LE(game.spawnInterval, before.spawnInterval);
    ASSERT_GE(game.spawnInterval, 2);
    ASSERT_EQ(game.spawnedThisFrame, 0);

    int perLane[LANE_COUNTS] = {};
    int total = 0;
    int left = 0;
    int created = 0;
    for (int slot = 0; slot < CAR_SLOTS; slot++) {
        const Car &car = game.cars[slot];
        const Car &old = before.cars[slot];
        SCOPED_TRACE("slot " + std::to_string(slot));
        if (car.active != 1) {
            ASSERT_EQ(car.active, 0);
            left += old.active;
            continue;
        }
        created += old.active == 0;
        total++;
        ASSERT_GE(car.direction, DIR_UP);
        ASSERT_LE(car.direction, DIR_RIGHT);
        ASSERT_TRUE(car.lane == 0 || car.lane == 1);
        perLane[car.direction * 2 + car.lane]++;
        ASSERT_EQ(car.frontX - car.x, car.direction == DIR_RIGHT ? CAR_LENGTH : 0);
        ASSERT_EQ(car.frontY - car.y, car.direction == DIR_DOWN ? CAR_LENGTH : 0);
        const bool horizontal = car.direction == DIR_LEFT || car.direction == DIR_RIGHT;
        ASSERT_EQ(horizontal ? car.y : car.x, LANE_LINE[car.direction][car.lane]);
        ASSERT_GT(car.x, -CAR_LENGTH);
        ASSERT_LT(car.x, 320);
        ASSERT_GT(car.y, -CAR_LENGTH);
        ASSERT_LT(car.y, 240);
        if (old.active == 1) {
            ASSERT_EQ(car.direction, old.direction);
            ASSERT_EQ(car.lane, old.lane);
            const int moved = std::abs(car.x - old.x) + std::abs(car.y - old.y);
            ASSERT_LE(moved, 1);
            ASSERT_GE(car.waitFrames, old.waitFrames);
        }
        if (game.mode == MODE_TIMED) {
            ASSERT_EQ(car.waitFrames, 0);
        }
    }
    ASSERT_LE(total, CAR_SLOTS);
    ASSERT_LE(created, 1);
    // Every point is a car that left the screen in this frame.
    ASSERT_EQ(game.score - before.score, left);
    for (int i = 0; i < LANE_COUNTS; i++) {
        ASSERT_EQ(perLane[i], game.laneCount[i]) << "lane index " << i;
        ASSERT_LE(perLane[i], LANE_LIMIT) << "lane index " << i;
    }
    for (const Junction &junction : game.junctions) {
        ASSERT_TRUE(junction.setting == SETTING_VERTICAL || junction.setting == SETTING_HORIZONTAL);
        ASSERT_TRUE(junction.switchRequest == 0 || junction.switchRequest == 1);
        ASSERT_EQ(junction.occupied, 0);
    }
    if (game.mode == MODE_TIMED) {
        ASSERT_EQ(game.timeLeft, CLOCK_SECONDS - game.frameCount / FRAMES_A_SECOND);
        if (game.timeLeft == 0) {
            ASSERT_NE(game.quit, 0) << "the clock ran out";
        }
    } else {
        ASSERT_LE(game.lives, before.lives);
        if (game.lives <= 0) {
            ASSERT_NE(game.quit, 0) << "no lives left";
        }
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
        ASSERT_TRUE(set_up_game(game, mode));
        std::srand(static_cast<unsigned>(round));
        int frame = 0;
        for (; game.quit == 0 && frame < frames; frame++) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            push_random_buttons(random);
            GameState before;
            std::memcpy(&before, &game, sizeof before);
            run_frame(game);
            check_frame(before, game);
            if (HasFatalFailure()) {
                tear_down_game(game);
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
        EXPECT_EQ(tear_down_game(game), score);
        // Whatever a game left queued (a release, a pause's last press) is not the next game's.
        SDL_Event event;
        while (poll_event(&event)) {
        }
    }
    // The streams must have reached the limits whose checks they exercise.
    EXPECT_EQ(longest, LONG_FRAMES);
    EXPECT_EQ(mostCars, CAR_SLOTS);
    EXPECT_GT(fullLanes, 0);
}
