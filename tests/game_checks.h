// Test helper shared by the rules and game loop tests: the state every game starts from.
#pragma once

#include "game_state.h"

#include <gtest/gtest.h>

// Checks the start values of a game in the given mode, whatever the state held before: no cars,
// empty lanes, every crossing horizontal at its corner with no request.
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
