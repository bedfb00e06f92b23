// Test helpers shared by the rules, game loop and fuzz tests: the lane lines, the state every game
// starts from, and what one frame may do to the state.
#pragma once

#include "game_state.h"
#include "play_game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The lane lines as the road layout gives them: x of vertical movers, y of horizontal ones, by
// direction and lane.
inline constexpr int LANE_LINE[4][2] = {{126, 196}, {113, 183}, {96, 150}, {83, 138}};

// Checks the start values of a game in the given mode, whatever the state held before: no cars,
// empty lanes, every junction horizontal at its corner with no request.
inline void expect_start_state(const GameState &game, int mode) {
    EXPECT_EQ(game.mode, mode);
    EXPECT_EQ(game.quit, 0);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.lives, 10);
    EXPECT_EQ(game.timeLeft, 60);
    EXPECT_EQ(game.frameCount, 0);
    EXPECT_EQ(game.spawnInterval, 40);
    EXPECT_EQ(game.spawnedThisFrame, 0);
    for (const Car &car : game.cars) {
        EXPECT_EQ(car.active, 0);
        EXPECT_EQ(car.waitFrames, 0);
    }
    for (int count : game.laneCount) {
        EXPECT_EQ(count, 0);
    }
    const int corners[JUNCTIONS][2] = {{110, 80}, {180, 80}, {110, 135}, {180, 135}};
    for (int k = 0; k < JUNCTIONS; k++) {
        EXPECT_EQ(game.junctions[k].rect.x, corners[k][0]);
        EXPECT_EQ(game.junctions[k].rect.y, corners[k][1]);
        EXPECT_EQ(game.junctions[k].setting, SETTING_HORIZONTAL);
        EXPECT_EQ(game.junctions[k].switchRequest, 0);
        EXPECT_EQ(game.junctions[k].occupied, 0);
    }
}

// What one frame may do to the state, given the state before it; fails the test otherwise.
inline void check_frame(const GameState &before, const GameState &game) {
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
        ASSERT_EQ(car.frontX - car.x, car.direction == DIR_RIGHT ? 12 : 0);
        ASSERT_EQ(car.frontY - car.y, car.direction == DIR_DOWN ? 12 : 0);
        const bool horizontal = car.direction == DIR_LEFT || car.direction == DIR_RIGHT;
        ASSERT_EQ(horizontal ? car.y : car.x, LANE_LINE[car.direction][car.lane]);
        // On the screen, or at the most where it entered: a car held up at the edge it enters
        // through stays wholly off the screen.
        ASSERT_GE(car.x, -12);
        ASSERT_LE(car.x, 320);
        ASSERT_GE(car.y, -12);
        ASSERT_LE(car.y, 240);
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
        // 60 seconds, one every 40 frames.
        ASSERT_EQ(game.timeLeft, 60 - game.frameCount / 40);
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

// Runs one frame of a set-up game and checks it against the state before it with check_frame.
inline void run_checked_frame(GameState &game, const GameMedia &media) {
    GameState before;
    std::memcpy(&before, &game, sizeof before);
    run_frame(game, media);
    check_frame(before, game);
}
