// Tests of the game rules on hand-built states: buttons, crossings, cars, queues, lives, clock.
#include "game_checks.h"
#include "rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Where cars enter, along their axis.
constexpr int ENTRY[4] = {240, -12, 320, -12};

bool horizontal(int direction) {
    return direction == DIR_LEFT || direction == DIR_RIGHT;
}

// Zero-initialises the state and then makes the set-up calls in the same order as the SetUp test.
// The game starts with no cars, no requests and every junction set to horizontal, so tests change
// only what they need.
GameState new_game(int mode) {
    GameState game{};
    reset_game_fields(game, mode);
    set_up_roads(game);
    clear_cars(game);
    clear_lanes_and_requests(game);
    return game;
}

// Puts a car into a slot at `position` along its axis, on its lane line, with its leading edge.
Car &place_car(GameState &game, int slot, int direction, int lane, int position) {
    Car &car = game.cars[slot];
    car.active = 1;
    car.direction = direction;
    car.lane = lane;
    car.waitFrames = 0;
    if (horizontal(direction)) {
        car.x = position;
        car.y = LANE_LINE[direction][lane];
    } else {
        car.x = LANE_LINE[direction][lane];
        car.y = position;
    }
    // The 12 is the car's length. Right and down travel towards larger coordinates, so the front
    // is the far end: a rightward car at 98 has frontX 110. For left and up the front is the
    // position itself and the offset is 0.
    car.frontX = car.x + (direction == DIR_RIGHT ? 12 : 0);
    car.frontY = car.y + (direction == DIR_DOWN ? 12 : 0);
    // Counts the car in its lane, at index direction * 2 + lane, as a spawned car would be.
    // move_car takes one off when the car leaves, so without this the count would end below zero.
    game.laneCount[direction * 2 + lane]++;
    return car;
}

int axis_position(const Car &car) {
    return horizontal(car.direction) ? car.x : car.y;
}

// The car-moving part of a frame without the creation of cars: scan, switch, then every active
// slot in order.
void scan_switch_and_move(GameState &game) {
    // The scan must come first, because switch_junctions decides from the marks it sets. Both work
    // on positions from before this frame's moves, so a car that leaves a box now frees the
    // junction only in the next frame.
    scan_occupancy(game);
    switch_junctions(game);
    for (int slot = 0; slot < CAR_SLOTS; slot++) {
        if (game.cars[slot].active == 1) {
            move_car(game, slot);
        }
    }
}

// Writes the settings directly, without a request, so they take effect even while a car stands in
// a crossing.
void set_all_junctions(GameState &game, int setting) {
    for (Junction &junction : game.junctions) {
        junction.setting = setting;
    }
}

// The setting that stops cars of this direction: a junction set to vertical holds leftward and
// rightward cars, one set to horizontal holds the other two.
int against(int direction) {
    return horizontal(direction) ? SETTING_VERTICAL : SETTING_HORIZONTAL;
}

int passing(int direction) {
    return horizontal(direction) ? SETTING_HORIZONTAL : SETTING_VERTICAL;
}

} // namespace

TEST(SetUp, StartsFromTheSameStateWhateverCameBefore) {
    GameState game;
    // Fills the state with a non-zero pattern first, so a field that the set-up calls leave
    // untouched keeps a wrong value instead of passing by chance as zero.
    std::memset(&game, 0x5a, sizeof game);
    reset_game_fields(game, MODE_LIVES);
    set_up_roads(game);
    clear_cars(game);
    clear_lanes_and_requests(game);
    expect_start_state(game, MODE_LIVES);
}

TEST(Difficulty, IntervalFollowsScoreAtEveryBoundary) {
    struct Case {
        int score;
        int interval;
    };
    // Pairs the last score of a band with the first of the next: 10 still gives 40 frames, 11
    // gives 35. The interval drops by 5 for each ten points until it reaches 5 at 71, stays there
    // up to 100, and is 2 from 101 on, even at INT_MAX.
    const Case cases[] = {
        {0, 40},  {10, 40}, {11, 35}, {20, 35}, {21, 30}, {30, 30},  {31, 25},
        {40, 25}, {41, 20}, {50, 20}, {51, 15}, {60, 15}, {61, 10},  {70, 10},
        {71, 5},  {85, 5},  {100, 5}, {101, 2}, {102, 2}, {5000, 2}, {INT_MAX, 2},
    };
    for (const Case &c : cases) {
        GameState game = new_game(MODE_TIMED);
        game.score = c.score;
        update_difficulty(game);
        EXPECT_EQ(game.spawnInterval, c.interval) << "score " << c.score;
    }
}

TEST(Buttons, EachIndexDoesItsOwnThing) {
    struct Case {
        int button;
        // The junction that gets the request, or -1 for none. As k never equals -1, such a row
        // expects all the requests to stay 0.
        int junction;
        ButtonAction action;
        int quit;
    };
    // Several buttons can serve one junction: 0, 1 and 7 share junction 0, and 3, 4 and 5 share
    // junction 2. Indexes without a job, up to 255, must change nothing.
    const Case cases[] = {
        {0, 0, ACTION_NONE, 0},   {1, 0, ACTION_NONE, 0},        {2, -1, ACTION_NONE, 0},
        {3, 2, ACTION_NONE, 0},   {4, 2, ACTION_NONE, 0},        {5, 2, ACTION_NONE, 0},
        {6, -1, ACTION_NONE, 0},  {7, 0, ACTION_NONE, 0},        {8, -1, ACTION_PAUSE, 0},
        {9, -1, ACTION_NONE, 1},  {10, -1, ACTION_NONE, 0},      {11, -1, ACTION_NONE, 0},
        {12, -1, ACTION_NONE, 0}, {13, -1, ACTION_NONE, 0},      {14, 1, ACTION_NONE, 0},
        {15, 3, ACTION_NONE, 0},  {16, -1, ACTION_VOLUME_UP, 0}, {17, -1, ACTION_VOLUME_DOWN, 0},
        {18, -1, ACTION_NONE, 0}, {19, -1, ACTION_NONE, 0},      {255, -1, ACTION_NONE, 0},
    };
    for (const Case &c : cases) {
        GameState game = new_game(MODE_TIMED);
        EXPECT_EQ(handle_button(game, c.button), c.action) << "button " << c.button;
        // Quitting is reported through the state and not the return value: button 9 returns
        // ACTION_NONE but sets quit.
        EXPECT_EQ(game.quit, c.quit) << "button " << c.button;
        for (int k = 0; k < JUNCTIONS; k++) {
            EXPECT_EQ(game.junctions[k].switchRequest, k == c.junction ? 1 : 0)
                << "button " << c.button << " junction " << k;
            // A press only files a request. The setting stays as it was until switch_junctions
            // runs.
            EXPECT_EQ(game.junctions[k].setting, SETTING_HORIZONTAL);
        }
    }
}

TEST(Switching, EmptyCrossingSwitchesAtOnceAndASecondPressCancels) {
    GameState game = new_game(MODE_TIMED);
    handle_button(game, 0);
    scan_occupancy(game);
    switch_junctions(game);
    EXPECT_EQ(game.junctions[0].setting, SETTING_VERTICAL);
    EXPECT_EQ(game.junctions[0].switchRequest, 0);

    // Buttons 7 and 1 both belong to junction 0, so the second press takes back the request of the
    // first. The setting therefore stays vertical from the switch above instead of going back to
    // horizontal.
    handle_button(game, 7);
    handle_button(game, 1);
    scan_occupancy(game);
    switch_junctions(game);
    EXPECT_EQ(game.junctions[0].setting, SETTING_VERTICAL);
    EXPECT_EQ(game.junctions[0].switchRequest, 0);
}

TEST(Switching, RequestWaitsUntilTheLastCarHasLeftTheBox) {
    GameState game = new_game(MODE_TIMED);
    // A leftward car inside the top-right junction blocks it until its rear (x + 12) is out.
    Car &car = place_car(game, 4, DIR_LEFT, 0, 200);
    handle_button(game, 14);
    bool switched = false;
    for (int frame = 0; frame < 100 && !switched; frame++) {
        // Taken before the step because the scan sees the car where it stood before moving. From
        // 200 at one pixel a frame, the car is at 168 with its rear at 180, still in the box, and
        // one frame later at 167 with its rear at 179, outside it.
        int before = car.x;
        scan_switch_and_move(game);
        switched = game.junctions[1].setting == SETTING_VERTICAL;
        if (switched) {
            EXPECT_EQ(before, 167);
            EXPECT_EQ(game.junctions[1].switchRequest, 0);
        } else {
            EXPECT_GE(before, 168);
            EXPECT_EQ(game.junctions[1].switchRequest, 1);
        }
        // The marks last only within a frame. If one survived, the next switch would see a car
        // that has already gone.
        for (const Junction &junction : game.junctions) {
            EXPECT_EQ(junction.occupied, 0);
        }
    }
    EXPECT_TRUE(switched);
}

TEST(Occupancy, TestPointsByDirection) {
    struct Case {
        int direction;
        int lane;
        int position;
        int junction; // the one junction marked, or -1 for none
    };
    // The rows stand on both sides of each edge. Together they give junction 0 the range 110 to
    // 140 across and 80 to 105 down, ends included: a rightward car at 98 has its front at 110 and
    // counts, at 97 its front is at 109 and it does not. The last row, at 106, lies between two
    // junctions of its lane.
    const Case cases[] = {
        // Rightward: only the front (x + 12) counts, the rear may still be in the box.
        {DIR_RIGHT, 0, 97, -1},
        {DIR_RIGHT, 0, 98, 0},
        {DIR_RIGHT, 0, 128, 0},
        {DIR_RIGHT, 0, 129, -1},
        {DIR_RIGHT, 1, 168, 3},
        // Leftward: front (x) and rear (x + 12).
        {DIR_LEFT, 0, 141, -1},
        {DIR_LEFT, 0, 140, 0},
        {DIR_LEFT, 0, 98, 0},
        {DIR_LEFT, 0, 97, -1},
        {DIR_LEFT, 1, 210, 3},
        {DIR_LEFT, 1, 211, -1},
        // Downward: only the front (y + 12).
        {DIR_DOWN, 0, 67, -1},
        {DIR_DOWN, 0, 68, 0},
        {DIR_DOWN, 0, 93, 0},
        {DIR_DOWN, 0, 94, -1},
        {DIR_DOWN, 1, 68, 1},
        // Upward: front (y) and rear (y + 12).
        {DIR_UP, 0, 161, -1},
        {DIR_UP, 0, 160, 2},
        {DIR_UP, 0, 68, 0},
        {DIR_UP, 0, 67, -1},
        {DIR_UP, 1, 160, 3},
        {DIR_UP, 1, 106, -1},
    };
    for (const Case &c : cases) {
        GameState game = new_game(MODE_TIMED);
        place_car(game, 9, c.direction, c.lane, c.position);
        scan_occupancy(game);
        for (int k = 0; k < JUNCTIONS; k++) {
            EXPECT_EQ(game.junctions[k].occupied, k == c.junction ? 1 : 0)
                << "direction " << c.direction << " lane " << c.lane << " at " << c.position
                << " junction " << k;
        }
    }
}

namespace {

// The path of one lane: the two junctions in the order the car meets them, the position where each
// holds it when closed, and where and after how many moves it leaves.
struct RouteCase {
    int direction;
    int lane;
    int firstJunction;
    int secondJunction;
    int firstHold;
    int secondHold;
    int exitPosition;
    int framesToLeave;
};

// A hold position puts the front one pixel before the box: rightward 97 has its front at 109, and
// the box starts at 110. Cars move one pixel a frame, so framesToLeave is the distance from entry
// to exit, such as 240 down to -12 in 252 moves.
const RouteCase ROUTES[] = {
    {DIR_UP, 0, 2, 0, 161, 106, -12, 252},   {DIR_UP, 1, 3, 1, 161, 106, -12, 252},
    {DIR_DOWN, 0, 0, 2, 67, 122, 240, 252},  {DIR_DOWN, 1, 1, 3, 67, 122, 240, 252},
    {DIR_LEFT, 0, 1, 0, 211, 141, -12, 332}, {DIR_LEFT, 1, 3, 2, 211, 141, -12, 332},
    {DIR_RIGHT, 0, 0, 1, 97, 167, 320, 332}, {DIR_RIGHT, 1, 2, 3, 97, 167, 320, 332},
};

// Moves the car without scanning or switching, so junction settings stay as the test left them. It
// stops once the car is inactive, which keeps the exit position readable afterwards.
void move_times(GameState &game, int slot, int times) {
    for (int i = 0; i < times && game.cars[slot].active == 1; i++) {
        move_car(game, slot);
    }
}

} // namespace

TEST(Movement, StopsOneShortOfEachClosedJunctionOfItsLane) {
    for (const RouteCase &r : ROUTES) {
        SCOPED_TRACE("direction " + std::to_string(r.direction) + " lane " +
                     std::to_string(r.lane));
        GameState game = new_game(MODE_TIMED);
        set_all_junctions(game, against(r.direction));
        Car &car = place_car(game, 0, r.direction, r.lane, ENTRY[r.direction]);
        // More moves than the longest full crossing, 332, so a car that is still on the road
        // afterwards was really held and not just on its way.
        move_times(game, 0, 400);
        EXPECT_EQ(axis_position(car), r.firstHold);

        // Opening the crossings of the other lane changes nothing.
        for (int k = 0; k < JUNCTIONS; k++) {
            if (k != r.firstJunction && k != r.secondJunction) {
                game.junctions[k].setting = passing(r.direction);
            }
        }
        move_times(game, 0, 50);
        EXPECT_EQ(axis_position(car), r.firstHold);

        game.junctions[r.firstJunction].setting = passing(r.direction);
        move_times(game, 0, 1);
        EXPECT_NE(axis_position(car), r.firstHold);
        move_times(game, 0, 200);
        EXPECT_EQ(axis_position(car), r.secondHold);

        game.junctions[r.secondJunction].setting = passing(r.direction);
        move_times(game, 0, 400);
        EXPECT_EQ(car.active, 0);
        EXPECT_EQ(axis_position(car), r.exitPosition);
        EXPECT_EQ(game.score, 1);
        // The one car counted by place_car has been taken off its lane again.
        EXPECT_EQ(game.laneCount[r.direction * 2 + r.lane], 0);
        // The car was held for many frames, but in the timed game holds are not counted.
        EXPECT_EQ(car.waitFrames, 0);
    }
}

TEST(Movement, UnheldCarLeavesInItsFrameAndScoresThen) {
    for (const RouteCase &r : ROUTES) {
        SCOPED_TRACE("direction " + std::to_string(r.direction) + " lane " +
                     std::to_string(r.lane));
        GameState game = new_game(MODE_LIVES);
        set_all_junctions(game, passing(r.direction));
        Car &car = place_car(game, 3, r.direction, r.lane, ENTRY[r.direction]);
        const int offsetX = car.frontX - car.x;
        const int offsetY = car.frontY - car.y;
        int frame = 0;
        // The frame limit makes a car that gets stuck fail the test instead of hanging it.
        while (car.active == 1 && frame < 1000) {
            frame++;
            // Checked before each move, so the point can only come from the very move that takes
            // the car off the road.
            EXPECT_EQ(game.score, 0);
            move_car(game, 3);
            EXPECT_EQ(car.frontX - car.x, offsetX);
            EXPECT_EQ(car.frontY - car.y, offsetY);
        }
        EXPECT_EQ(frame, r.framesToLeave);
        EXPECT_EQ(game.score, 1);
        EXPECT_EQ(game.lives, 10);
    }
}

TEST(Movement, LeavingInLivesModeClearsTheHeldCount) {
    GameState game = new_game(MODE_LIVES);
    // One step before the exit at 320, so a single move takes the car out.
    Car &car = place_car(game, 0, DIR_RIGHT, 1, 319);
    car.waitFrames = 77;
    move_car(game, 0);
    EXPECT_EQ(car.active, 0);
    EXPECT_EQ(car.waitFrames, 0);
    EXPECT_EQ(game.score, 1);
}

namespace {

// Three leftward cars on the upper road held by the top-right junction, in the given slots from
// the front of the line backwards. Returns the frame (counted from the opening) in which each
// first moves once the junction opens.
std::vector<int> queue_and_release(const int (&slots)[3], GameState &game) {
    game = new_game(MODE_TIMED);
    game.junctions[1].setting = SETTING_VERTICAL;
    for (int i = 0; i < 3; i++) {
        place_car(game, slots[i], DIR_LEFT, 0, 320);
        // Twenty frames take the car from 320 to 300, which leaves room for the next one to enter
        // without touching it.
        for (int frame = 0; frame < 20; frame++) {
            scan_switch_and_move(game);
        }
    }
    for (int frame = 0; frame < 300; frame++) {
        scan_switch_and_move(game);
    }
    // Each car stops 13 behind the one ahead, its length of 12 plus one free pixel. The first
    // stands at 211, the hold position before the top-right junction.
    const int settled[3] = {211, 224, 237};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(game.cars[slots[i]].x, settled[i]);
    }

    game.junctions[1].setting = SETTING_HORIZONTAL;
    std::vector<int> moved(3, -1);
    for (int frame = 0; frame < 10; frame++) {
        scan_switch_and_move(game);
        for (int i = 0; i < 3; i++) {
            // Keeps only the first frame in which the car has left its settled place; -1 means it
            // has not moved yet.
            if (moved[i] < 0 && game.cars[slots[i]].x != settled[i]) {
                moved[i] = frame;
            }
        }
    }
    return moved;
}

} // namespace

TEST(Queue, LineSettles13ApartAndMovesOffInSlotOrder) {
    struct Case {
        int slots[3];
        std::vector<int> moved;
    };
    // Slots move in ascending order within a frame. A car in a higher slot than its leader sees
    // the leader already gone and starts in the same frame; one in a lower slot is tested first
    // and starts a frame later. So slots 2, 1, 0 from the front start in frames 0, 1, 2, while 0,
    // 1, 2 start together.
    const Case cases[] = {
        {{0, 1, 2}, {0, 0, 0}}, {{2, 1, 0}, {0, 1, 2}},   {{1, 0, 2}, {0, 1, 1}},
        {{0, 2, 1}, {0, 0, 1}}, {{7, 20, 29}, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("slots " + std::to_string(c.slots[0]) + "," + std::to_string(c.slots[1]) +
                     "," + std::to_string(c.slots[2]));
        GameState game;
        EXPECT_EQ(queue_and_release(c.slots, game), c.moved);
        // In the timed game holds leave the counts and the lives alone.
        for (int slot : c.slots) {
            EXPECT_EQ(game.cars[slot].waitFrames, 0);
        }
        EXPECT_EQ(game.lives, 10);
    }
}

TEST(Queue, EveryMatchingSlotHoldsOnceMoreAgainstTheMovedBackPosition) {
    // The first two fields are named after the slot that holds the car, 1 or 2, and not after
    // which position is smaller.
    struct Case {
        int lowerSlotX;
        int higherSlotX;
        int x;
        int waitFrames;
    };
    // The car steps from 250 to 249; a car at 237 holds it back to 250, one at 238 then to 251,
    // but only when it is compared after the one at 237.
    const Case cases[] = {
        {237, 238, 251, 2},
        {238, 237, 250, 1},
        {237, 300, 250, 1},
        {238, 300, 249, 0},
    };
    for (const Case &c : cases) {
        GameState game = new_game(MODE_LIVES);
        Car &car = place_car(game, 0, DIR_LEFT, 0, 250);
        place_car(game, 1, DIR_LEFT, 0, c.lowerSlotX);
        place_car(game, 2, DIR_LEFT, 0, c.higherSlotX);
        move_car(game, 0);
        EXPECT_EQ(car.x, c.x) << c.lowerSlotX << ", " << c.higherSlotX;
        EXPECT_EQ(car.frontX, c.x);
        EXPECT_EQ(car.waitFrames, c.waitFrames);
    }
}

TEST(Lives, CarCostsOneLifeAtItsHeld240thFrameOnly) {
    GameState game = new_game(MODE_LIVES);
    // At 67 the car stands right before junction 0, which starts out horizontal and so holds a
    // downward car on every move.
    Car &car = place_car(game, 0, DIR_DOWN, 0, 67);
    for (int frame = 1; frame <= 600; frame++) {
        move_car(game, 0);
        ASSERT_EQ(car.waitFrames, frame);
        ASSERT_EQ(car.y, 67);
        // The count runs on past 240, but the life goes only when it equals 240, so holding up to
        // frame 600 costs nothing more.
        ASSERT_EQ(game.lives, frame < 240 ? 10 : 9) << "frame " << frame;
    }
}

TEST(Lives, TwoHoldsInOneFrameEachGetTheirTest) {
    struct Case {
        int waitFrames;
        int lives;
    };
    // Each hold adds one and tests at once. From 238 the counts are 239 and 240, from 239 they are
    // 240 and 241, so both cost one life. From 237 they stop at 239, and from 240 they start at
    // 241, so neither hits 240.
    const Case cases[] = {{237, 10}, {238, 9}, {239, 9}, {240, 10}};
    for (const Case &c : cases) {
        GameState game = new_game(MODE_LIVES);
        // Held at the bottom-left junction, and then by a car standing 12 ahead of the held
        // position inside that junction.
        Car &car = place_car(game, 0, DIR_UP, 0, 161);
        car.waitFrames = c.waitFrames;
        place_car(game, 1, DIR_UP, 0, 149);
        move_car(game, 0);
        EXPECT_EQ(car.y, 162);
        EXPECT_EQ(car.frontY, 162);
        EXPECT_EQ(car.waitFrames, c.waitFrames + 2);
        EXPECT_EQ(game.lives, c.lives) << "from " << c.waitFrames;
    }
}

TEST(Lives, TwoCarsInOneFrameCostTwoLivesAndEndTheGame) {
    GameState game = new_game(MODE_LIVES);
    game.lives = 2;
    // place_car sets waitFrames to 0, so the count is written afterwards through the reference it
    // returns. One more hold brings each car to 240.
    place_car(game, 5, DIR_DOWN, 0, 67).waitFrames = 239;
    place_car(game, 6, DIR_UP, 1, 161).waitFrames = 239;
    scan_switch_and_move(game);
    EXPECT_EQ(game.lives, 0);
    // Running out of lives while cars move does not end the game by itself; end_frame makes that
    // decision.
    EXPECT_EQ(game.quit, 0);
    end_frame(game);
    EXPECT_EQ(game.quit, 1);
}

TEST(Spawn, StartPositionsAndForcedChoices) {
    struct Case {
        int direction;
        int lane;
        int x;
        int y;
        int frontX;
        int frontY;
    };
    const Case cases[] = {
        {DIR_DOWN, 0, 113, -12, 113, 0}, {DIR_DOWN, 1, 183, -12, 183, 0},
        {DIR_UP, 0, 126, 240, 126, 240}, {DIR_UP, 1, 196, 240, 196, 240},
        {DIR_RIGHT, 0, -12, 83, 0, 83},  {DIR_RIGHT, 1, -12, 138, 0, 138},
        {DIR_LEFT, 0, 320, 96, 320, 96}, {DIR_LEFT, 1, 320, 150, 320, 150},
    };
    std::srand(7);
    for (const Case &c : cases) {
        // The choice is random, so one round could come out right by luck.
        for (int round = 0; round < 20; round++) {
            GameState game = new_game(MODE_TIMED);
            // Both lanes of the other three directions and the other lane of this one are full.
            for (int i = 0; i < LANE_COUNTS; i++) {
                game.laneCount[i] = 6;
            }
            // Six cars fill a lane. With five, this lane is the only one with a free place, so the
            // spawn has just one possible outcome and brings the count to 6.
            game.laneCount[c.direction * 2 + c.lane] = 5;
            spawn_car(game, 0);
            const Car &car = game.cars[0];
            ASSERT_EQ(car.active, 1);
            EXPECT_EQ(car.direction, c.direction);
            EXPECT_EQ(car.lane, c.lane);
            EXPECT_EQ(car.x, c.x);
            EXPECT_EQ(car.y, c.y);
            EXPECT_EQ(car.frontX, c.frontX);
            EXPECT_EQ(car.frontY, c.frontY);
            EXPECT_EQ(game.laneCount[c.direction * 2 + c.lane], 6);
            EXPECT_EQ(game.spawnedThisFrame, 1);
        }
    }
}

TEST(Spawn, FullLanesAndFullDirectionsAreNeverChosen) {
    GameState game = new_game(MODE_TIMED);
    game.laneCount[DIR_UP * 2] = 6;
    game.laneCount[DIR_UP * 2 + 1] = 6;
    game.laneCount[DIR_LEFT * 2] = 6;
    int chosen[LANE_COUNTS] = {};
    std::srand(11);
    for (int round = 0; round < 2000; round++) {
        // Frees the slot and clears the once-a-frame flag so that the next round can spawn again.
        // Taking the car off its lane count below keeps the same lanes full through all the
        // rounds.
        game.cars[0].active = 0;
        game.spawnedThisFrame = 0;
        spawn_car(game, 0);
        const Car &car = game.cars[0];
        int index = car.direction * 2 + car.lane;
        chosen[index]++;
        game.laneCount[index]--;
    }
    EXPECT_EQ(chosen[DIR_UP * 2], 0);
    EXPECT_EQ(chosen[DIR_UP * 2 + 1], 0);
    EXPECT_EQ(chosen[DIR_LEFT * 2], 0);
    for (int index :
         {DIR_DOWN * 2, DIR_DOWN * 2 + 1, DIR_LEFT * 2 + 1, DIR_RIGHT * 2, DIR_RIGHT * 2 + 1}) {
        EXPECT_GT(chosen[index], 0) << "lane index " << index;
    }
    // A direction with one full lane sends all its cars to the other lane, so that lane gets
    // twice the share of a lane whose twin is free.
    EXPECT_GT(chosen[DIR_LEFT * 2 + 1], chosen[DIR_DOWN * 2]);
}

TEST(Spawn, OneCarPerDueFrameInTheFirstFreeSlot) {
    GameState game = new_game(MODE_TIMED);
    for (int slot = 0; slot < CAR_SLOTS; slot++) {
        // Every slot is offered a car, but the first spawn sets spawnedThisFrame and the later
        // calls then do nothing.
        spawn_car(game, slot);
    }
    EXPECT_EQ(game.cars[0].active, 1);
    for (int slot = 1; slot < CAR_SLOTS; slot++) {
        EXPECT_EQ(game.cars[slot].active, 0);
    }
    end_frame(game);
    EXPECT_EQ(game.spawnedThisFrame, 0);

    // Not due until frame 40; then the first free slot.
    game.cars[3].active = 1;
    game.cars[1].active = 1;
    // end_frame has moved the count on to 1, so this runs frames 1 to 39. At score 0 the interval
    // is 40 and none of them is due; the three active cars are those in slots 0, 1 and 3.
    for (; game.frameCount < 40; end_frame(game)) {
        for (int slot = 0; slot < CAR_SLOTS; slot++) {
            spawn_car(game, slot);
        }
        int active = 0;
        for (const Car &car : game.cars) {
            active += car.active;
        }
        ASSERT_EQ(active, 3) << "frame " << game.frameCount;
    }
    for (int slot = 0; slot < CAR_SLOTS; slot++) {
        spawn_car(game, slot);
    }
    EXPECT_EQ(game.cars[2].active, 1);
    EXPECT_EQ(game.cars[4].active, 0);
}

TEST(Spawn, NothingWhenEverySlotIsTaken) {
    GameState game = new_game(MODE_TIMED);
    for (Car &car : game.cars) {
        // Marked active without being counted in a lane, so any lane count above zero afterwards
        // would come from a spawn that should not have happened.
        car.active = 1;
    }
    for (int slot = 0; slot < CAR_SLOTS; slot++) {
        spawn_car(game, slot);
    }
    EXPECT_EQ(game.spawnedThisFrame, 0);
    for (int count : game.laneCount) {
        EXPECT_EQ(count, 0);
    }
}

TEST(Clock, TimedGameEndsAfterExactly2400Frames) {
    GameState game = new_game(MODE_TIMED);
    int frames = 0;
    while (game.quit == 0 && frames < 10000) {
        end_frame(game);
        frames++;
        // Whole-number division: the clock still shows 60 after 39 frames and 59 after 40, and it
        // reaches 0 at frame 2400.
        EXPECT_EQ(game.timeLeft, 60 - frames / 40);
    }
    EXPECT_EQ(frames, 2400);
    EXPECT_EQ(game.timeLeft, 0);
    EXPECT_EQ(game.lives, 10);
}

TEST(Clock, LivesGameHasNoClockAndEndsOnlyWithoutLives) {
    GameState game = new_game(MODE_LIVES);
    // More than four times the length of a timed game, so a clock running in this mode would show.
    for (int frame = 0; frame < 10000; frame++) {
        end_frame(game);
    }
    EXPECT_EQ(game.quit, 0);
    EXPECT_EQ(game.timeLeft, 60);
    // The last life still counts as playing; only 0 ends the game.
    game.lives = 1;
    end_frame(game);
    EXPECT_EQ(game.quit, 0);
    game.lives = 0;
    end_frame(game);
    EXPECT_EQ(game.quit, 1);
}

TEST(Status, LineByMode) {
    struct Case {
        int mode;
        int score;
        int timeLeft;
        int lives;
        const char *text;
    };
    // Time and lives differ in the first rows, so a line that shows the wrong one fails. INT_MIN
    // gives the longest numbers, 11 characters each, and the longest line here is 49 characters,
    // which statusText must hold along with its terminator.
    const Case cases[] = {
        {MODE_TIMED, 7, 42, 3, "Score: 7   Time Remaining: 42"},
        {MODE_LIVES, 7, 42, 3, "Score: 7   Lives Remaining: 3"},
        {MODE_LIVES, 0, 60, -1, "Score: 0   Lives Remaining: -1"},
        {MODE_LIVES, INT_MIN, 60, INT_MIN, "Score: -2147483648   Lives Remaining: -2147483648"},
        {MODE_TIMED, INT_MIN, INT_MIN, 10, "Score: -2147483648   Time Remaining: -2147483648"},
    };
    for (const Case &c : cases) {
        GameState game = new_game(c.mode);
        game.score = c.score;
        game.timeLeft = c.timeLeft;
        game.lives = c.lives;
        format_status(game);
        EXPECT_STREQ(game.statusText, c.text);
    }
}
