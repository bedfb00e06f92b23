// The records of one game: cars, junctions, lane counts and the constants of the road layout.
#ifndef CROSSINGS_GAME_STATE_H
#define CROSSINGS_GAME_STATE_H

#include <stdint.h>

static const int DIR_UP = 0;
static const int DIR_DOWN = 1;
static const int DIR_LEFT = 2;
static const int DIR_RIGHT = 3;

static const int SETTING_VERTICAL = 0;
static const int SETTING_HORIZONTAL = 1;

static const int MODE_TIMED = 1;
static const int MODE_LIVES = 2;

static const int CAR_SLOTS = 30;
static const int CAR_LENGTH = 12;
static const int LANE_LIMIT = 6;
static const int LANE_COUNTS = 8;
static const int JUNCTIONS = 4;
static const int BOX_WIDTH = 30;
static const int BOX_HEIGHT = 25;

static const int START_LIVES = 10;
static const int START_TIME = 60;
static const int START_SPAWN_INTERVAL = 40;
static const int FRAMES_PER_SECOND = 40;
static const int FRAME_MS = 25;
static const int WAIT_PENALTY_FRAMES = 240;
static const int STATUS_TEXT_SIZE = 50;

// A junction's top-left corner: where its tile is drawn and where its box (BOX_WIDTH by
// BOX_HEIGHT, both ends included) starts.
struct TileCorner {
    int16_t x;
    int16_t y;
};

// One slot of the car table.
struct Car {
    int32_t active;
    int32_t x;
    int32_t y;
    int32_t frontX;
    int32_t frontY;
    int32_t direction;
    int32_t lane;
    int32_t waitFrames;
};

// One of the four junctions the player switches.
struct Junction {
    TileCorner rect;
    int setting;
    int switchRequest;
    int occupied;
};

// Everything one game knows; created afresh by every play_game.
struct GameState {
    int mode;
    int quit;
    int score;
    int lives;
    int timeLeft;
    int frameCount;
    uint32_t frameStart;
    int spawnInterval;
    int spawnedThisFrame;
    Car cars[CAR_SLOTS];
    // 1 for each slot whose car took this frame's step, so it is drawn in this frame even when
    // the step took it off the screen; written by update_cars for every slot.
    int steppedThisFrame[CAR_SLOTS];
    int laneCount[LANE_COUNTS];
    Junction junctions[JUNCTIONS];
    char statusText[STATUS_TEXT_SIZE];
};

#endif
