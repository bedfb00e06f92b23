// The rules of one game, free of SDL so they build and run anywhere: roads, buttons, cars, clock.
#include "rules.h"

#include "buttons.h"

#include <stdio.h>
#include <stdlib.h>

namespace {

const int PLAYFIELD_WIDTH = 320;
const int PLAYFIELD_HEIGHT = 240;
const int DIRECTIONS = 4;
const int LANES = 2;

// Left and top edges of the two vertical and the two horizontal roads.
const int LEFT_ROAD_X = 110;
const int RIGHT_ROAD_X = 180;
const int UPPER_ROAD_Y = 80;
const int LOWER_ROAD_Y = 135;

const int JUNCTION_TOP_LEFT = 0;
const int JUNCTION_TOP_RIGHT = 1;
const int JUNCTION_BOTTOM_LEFT = 2;
const int JUNCTION_BOTTOM_RIGHT = 3;

struct Corner {
    int x;
    int y;
};

const Corner JUNCTION_CORNERS[JUNCTIONS] = {
    {LEFT_ROAD_X, UPPER_ROAD_Y},
    {RIGHT_ROAD_X, UPPER_ROAD_Y},
    {LEFT_ROAD_X, LOWER_ROAD_Y},
    {RIGHT_ROAD_X, LOWER_ROAD_Y},
};

struct ButtonJunction {
    int button;
    int junction;
};

// The buttons that toggle each junction's request: the stick's three upward positions the top
// left one, its three downward ones the bottom left one, X and Y the right ones. A junction's
// first button here is the one a click on its tile presses.
const ButtonJunction BUTTON_JUNCTIONS[] = {
    {BUTTON_UP, JUNCTION_TOP_LEFT},
    {BUTTON_UP_LEFT, JUNCTION_TOP_LEFT},
    {BUTTON_UP_RIGHT, JUNCTION_TOP_LEFT},
    {BUTTON_X, JUNCTION_TOP_RIGHT},
    {BUTTON_DOWN, JUNCTION_BOTTOM_LEFT},
    {BUTTON_DOWN_LEFT, JUNCTION_BOTTOM_LEFT},
    {BUTTON_DOWN_RIGHT, JUNCTION_BOTTOM_LEFT},
    {BUTTON_Y, JUNCTION_BOTTOM_RIGHT},
};
const int BUTTON_JUNCTION_COUNT = sizeof BUTTON_JUNCTIONS / sizeof BUTTON_JUNCTIONS[0];

// Lane lines: the fixed x of vertical movers and the fixed y of horizontal movers, by lane.
const int UP_LANE_X[LANES] = {126, 196};
const int DOWN_LANE_X[LANES] = {113, 183};
const int LEFT_LANE_Y[LANES] = {96, 150};
const int RIGHT_LANE_Y[LANES] = {83, 138};

struct StartPosition {
    int x;
    int y;
    int frontX;
    int frontY;
};

// Where a new car appears, by direction and lane: wholly off screen, its leading edge on the
// edge it enters through.
const StartPosition START_POSITIONS[DIRECTIONS][LANES] = {
    {{UP_LANE_X[0], PLAYFIELD_HEIGHT, UP_LANE_X[0], PLAYFIELD_HEIGHT},
     {UP_LANE_X[1], PLAYFIELD_HEIGHT, UP_LANE_X[1], PLAYFIELD_HEIGHT}},
    {{DOWN_LANE_X[0], -CAR_LENGTH, DOWN_LANE_X[0], 0},
     {DOWN_LANE_X[1], -CAR_LENGTH, DOWN_LANE_X[1], 0}},
    {{PLAYFIELD_WIDTH, LEFT_LANE_Y[0], PLAYFIELD_WIDTH, LEFT_LANE_Y[0]},
     {PLAYFIELD_WIDTH, LEFT_LANE_Y[1], PLAYFIELD_WIDTH, LEFT_LANE_Y[1]}},
    {{-CAR_LENGTH, RIGHT_LANE_Y[0], 0, RIGHT_LANE_Y[0]},
     {-CAR_LENGTH, RIGHT_LANE_Y[1], 0, RIGHT_LANE_Y[1]}},
};

struct DirectionRule {
    int dx;
    int dy;
    // Positions along the axis (x or y after the step) at which the leading edge meets the near
    // edge of a junction's box, in the order met, and the junction met there by lane.
    int stops[2];
    int stopJunctions[2][LANES];
    int passSetting;
    int exitPosition;
};

const DirectionRule DIRECTION_RULES[DIRECTIONS] = {
    {0,
     -1,
     {LOWER_ROAD_Y + BOX_HEIGHT, UPPER_ROAD_Y + BOX_HEIGHT},
     {{JUNCTION_BOTTOM_LEFT, JUNCTION_BOTTOM_RIGHT}, {JUNCTION_TOP_LEFT, JUNCTION_TOP_RIGHT}},
     SETTING_VERTICAL,
     -CAR_LENGTH},
    {0,
     1,
     {UPPER_ROAD_Y - CAR_LENGTH, LOWER_ROAD_Y - CAR_LENGTH},
     {{JUNCTION_TOP_LEFT, JUNCTION_TOP_RIGHT}, {JUNCTION_BOTTOM_LEFT, JUNCTION_BOTTOM_RIGHT}},
     SETTING_VERTICAL,
     PLAYFIELD_HEIGHT},
    {-1,
     0,
     {RIGHT_ROAD_X + BOX_WIDTH, LEFT_ROAD_X + BOX_WIDTH},
     {{JUNCTION_TOP_RIGHT, JUNCTION_BOTTOM_RIGHT}, {JUNCTION_TOP_LEFT, JUNCTION_BOTTOM_LEFT}},
     SETTING_HORIZONTAL,
     -CAR_LENGTH},
    {1,
     0,
     {LEFT_ROAD_X - CAR_LENGTH, RIGHT_ROAD_X - CAR_LENGTH},
     {{JUNCTION_TOP_LEFT, JUNCTION_BOTTOM_LEFT}, {JUNCTION_TOP_RIGHT, JUNCTION_BOTTOM_RIGHT}},
     SETTING_HORIZONTAL,
     PLAYFIELD_WIDTH},
};

struct DifficultyStep {
    int scoreAbove;
    int interval;
};

// Tested in order; a later step that holds overrides an earlier one.
const DifficultyStep DIFFICULTY_STEPS[] = {
    {10, 35}, {20, 30}, {30, 25}, {40, 20}, {50, 15}, {60, 10}, {70, 5}, {100, 2},
};
const int DIFFICULTY_STEP_COUNT = sizeof DIFFICULTY_STEPS / sizeof DIFFICULTY_STEPS[0];

bool is_horizontal(const Car &car) {
    return car.direction == DIR_LEFT || car.direction == DIR_RIGHT;
}

bool lane_full(const GameState &game, int direction, int lane) {
    return game.laneCount[direction * LANES + lane] >= LANE_LIMIT;
}

bool in_junction(const Junction &junction, int px, int py) {
    return junction.rect.x <= px && px <= junction.rect.x + BOX_WIDTH && junction.rect.y <= py &&
           py <= junction.rect.y + BOX_HEIGHT;
}

void toggle_request(GameState &game, int junction) {
    Junction &j = game.junctions[junction];
    j.switchRequest = j.switchRequest == 1 ? 0 : 1;
}

// Undoes one step of the car; in lives mode it counts as a held frame, and the 240th costs a life.
void hold_car(GameState &game, Car &car) {
    const DirectionRule &rule = DIRECTION_RULES[car.direction];
    car.x -= rule.dx;
    car.frontX -= rule.dx;
    car.y -= rule.dy;
    car.frontY -= rule.dy;
    if (game.mode == MODE_LIVES) {
        car.waitFrames++;
        if (car.waitFrames == WAIT_PENALTY_FRAMES) {
            game.lives--;
        }
    }
}

void leave_screen(GameState &game, Car &car) {
    car.active = 0;
    if (game.mode == MODE_LIVES) {
        car.waitFrames = 0;
    }
    game.score++;
    game.laneCount[car.direction * LANES + car.lane]--;
}

// Whether `other` stands exactly one car length ahead of `car` in its direction of travel.
bool blocks(const Car &car, const Car &other) {
    const DirectionRule &rule = DIRECTION_RULES[car.direction];
    return other.active == 1 && other.x == car.x + rule.dx * CAR_LENGTH &&
           other.y == car.y + rule.dy * CAR_LENGTH;
}

} // namespace

void reset_game_fields(GameState &game, int mode) {
    game.mode = mode;
    game.quit = 0;
    game.timeLeft = START_TIME;
    game.frameCount = 0;
    game.spawnInterval = START_SPAWN_INTERVAL;
    game.spawnedThisFrame = 0;
    game.score = 0;
    game.lives = START_LIVES;
}

void set_up_roads(GameState &game) {
    for (int k = 0; k < JUNCTIONS; k++) {
        game.junctions[k].setting = SETTING_HORIZONTAL;
        game.junctions[k].rect.x = static_cast<int16_t>(JUNCTION_CORNERS[k].x);
        game.junctions[k].rect.y = static_cast<int16_t>(JUNCTION_CORNERS[k].y);
    }
}

void clear_cars(GameState &game) {
    for (int slot = 0; slot < CAR_SLOTS; slot++) {
        game.cars[slot].active = 0;
        game.cars[slot].waitFrames = 0;
        game.steppedThisFrame[slot] = 0;
    }
}

void clear_lanes_and_requests(GameState &game) {
    for (int k = 0; k < LANE_COUNTS; k++) {
        game.laneCount[k] = 0;
    }
    for (int k = 0; k < JUNCTIONS; k++) {
        game.junctions[k].switchRequest = 0;
        game.junctions[k].occupied = 0;
    }
}

ButtonAction handle_button(GameState &game, int button) {
    for (int k = 0; k < BUTTON_JUNCTION_COUNT; k++) {
        if (BUTTON_JUNCTIONS[k].button == button) {
            toggle_request(game, BUTTON_JUNCTIONS[k].junction);
            return ACTION_NONE;
        }
    }
    switch (button) {
    case BUTTON_SELECT:
        game.quit = 1;
        break;
    case BUTTON_START:
        return ACTION_PAUSE;
    case BUTTON_VOLUME_UP:
        return ACTION_VOLUME_UP;
    case BUTTON_VOLUME_DOWN:
        return ACTION_VOLUME_DOWN;
    default:
        break;
    }
    return ACTION_NONE;
}

int junction_button(int junction) {
    for (int k = 0; k < BUTTON_JUNCTION_COUNT; k++) {
        if (BUTTON_JUNCTIONS[k].junction == junction) {
            return BUTTON_JUNCTIONS[k].button;
        }
    }
    return -1;
}

void update_difficulty(GameState &game) {
    for (int k = 0; k < DIFFICULTY_STEP_COUNT; k++) {
        if (game.score > DIFFICULTY_STEPS[k].scoreAbove) {
            game.spawnInterval = DIFFICULTY_STEPS[k].interval;
        }
    }
}

void scan_occupancy(GameState &game) {
    for (int slot = 0; slot < CAR_SLOTS; slot++) {
        const Car &car = game.cars[slot];
        if (car.active != 1) {
            continue;
        }
        // The second point is the rear for leftward and upward cars and the front again for
        // rightward and downward ones, whose front is 12 pixels ahead of x or y.
        int secondX = car.frontX;
        int secondY = car.frontY;
        if (is_horizontal(car)) {
            secondX = car.x + CAR_LENGTH;
        } else {
            secondY = car.y + CAR_LENGTH;
        }
        for (int k = 0; k < JUNCTIONS; k++) {
            Junction &junction = game.junctions[k];
            if (in_junction(junction, car.frontX, car.frontY) ||
                in_junction(junction, secondX, secondY)) {
                junction.occupied = 1;
            }
        }
    }
}

void switch_junctions(GameState &game) {
    for (int k = 0; k < JUNCTIONS; k++) {
        Junction &junction = game.junctions[k];
        if (junction.occupied == 0 && junction.switchRequest != 0) {
            junction.setting =
                junction.setting == SETTING_VERTICAL ? SETTING_HORIZONTAL : SETTING_VERTICAL;
            junction.switchRequest = 0;
        }
        junction.occupied = 0;
    }
}

void spawn_car(GameState &game, int slot) {
    Car &car = game.cars[slot];
    if (car.active != 0 || game.frameCount % game.spawnInterval != 0 ||
        game.spawnedThisFrame != 0) {
        return;
    }
    game.spawnedThisFrame = 1;
    car.active = 1;
    // Thirty slots can fill both lanes of two directions at most, so this always ends.
    int direction = rand() % DIRECTIONS;
    while (lane_full(game, direction, 0) && lane_full(game, direction, 1)) {
        direction = rand() % DIRECTIONS;
    }
    int lane;
    if (lane_full(game, direction, 0)) {
        lane = 1;
    } else if (lane_full(game, direction, 1)) {
        lane = 0;
    } else {
        lane = rand() % LANES;
    }
    const StartPosition &start = START_POSITIONS[direction][lane];
    car.direction = direction;
    car.lane = lane;
    car.x = start.x;
    car.y = start.y;
    car.frontX = start.frontX;
    car.frontY = start.frontY;
    game.laneCount[direction * LANES + lane]++;
    printf("Created car %d at %d, %d with direction %d on lane %d\n", slot, car.x, car.y, direction,
           lane);
}

void move_car(GameState &game, int slot) {
    Car &car = game.cars[slot];
    const DirectionRule &rule = DIRECTION_RULES[car.direction];
    car.x += rule.dx;
    car.frontX += rule.dx;
    car.y += rule.dy;
    car.frontY += rule.dy;

    int position = is_horizontal(car) ? car.x : car.y;
    if (position == rule.exitPosition) {
        leave_screen(game, car);
        return;
    }
    for (int stop = 0; stop < 2; stop++) {
        const Junction &junction = game.junctions[rule.stopJunctions[stop][car.lane]];
        if (position == rule.stops[stop] && junction.setting != rule.passSetting) {
            hold_car(game, car);
        }
    }

    // Every slot is compared as it stands now, and each match holds the car one more pixel.
    for (int other = 0; other < CAR_SLOTS; other++) {
        if (blocks(car, game.cars[other])) {
            hold_car(game, car);
        }
    }
}

void update_cars(GameState &game) {
    for (int slot = 0; slot < CAR_SLOTS; slot++) {
        spawn_car(game, slot);
        game.steppedThisFrame[slot] = game.cars[slot].active == 1 ? 1 : 0;
        if (game.steppedThisFrame[slot] == 1) {
            move_car(game, slot);
        }
    }
}

void format_status(GameState &game) {
    if (game.mode == MODE_TIMED) {
        snprintf(game.statusText, sizeof game.statusText, "Score: %d   Time Remaining: %d",
                 game.score, game.timeLeft);
    } else {
        snprintf(game.statusText, sizeof game.statusText, "Score: %d   Lives Remaining: %d",
                 game.score, game.lives);
    }
}

void end_frame(GameState &game) {
    game.frameCount++;
    if (game.mode == MODE_TIMED) {
        if (game.frameCount % FRAMES_PER_SECOND == 0) {
            game.timeLeft--;
            if (game.timeLeft == 0) {
                game.quit = 1;
            }
        }
    } else if (game.mode == MODE_LIVES) {
        if (game.lives <= 0) {
            game.quit = 1;
        }
    }
    game.spawnedThisFrame = 0;
}
