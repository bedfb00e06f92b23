// Whole games on the headless platform: scripted buttons before each frame, a fake clock.
#include "game_checks.h"
#include "null_pad.h"
#include "platform.h"
#include "platform_null.h"
#include "play_game.h"
#include "rules.h"
#include "sdl_fixture.h"
#include "sound.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// The button queue and the clock belong to the platform, not to a game, so they carry over from
// one test to the next. The tests therefore measure the clock as a difference or set it
// themselves.
class GameLoop : public ::testing::Test {
  protected:
    // Runs once for the suite. The last argument 0 of setenv keeps a driver the caller has already
    // chosen.
    static void SetUpTestSuite() {
        // The mixer must open on machines without sound hardware too.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        start_sdl_screen(true);
    }
    void SetUp() override {
        // A press left queued by an earlier test would otherwise act in this test's first frame.
        drain_inputs();
    }
};

// Adds up the flags, so the sum is a count only while active holds nothing but 0 or 1.
int active_cars(const GameState &game) {
    int active = 0;
    for (const Car &car : game.cars) {
        active += car.active;
    }
    return active;
}

} // namespace

TEST_F(GameLoop, OtherModesReturnZeroAndLeaveNoMusicPlaying) {
    for (int mode : {-1, 0, 3}) {
        EXPECT_EQ(play_game(mode), 0) << "mode " << mode;
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        GameState game{};
        GameMedia media{};
        // A refused mode must load nothing: both pointers stay null, so there is nothing to tear
        // down here.
        EXPECT_FALSE(set_up_game(game, media, mode));
        EXPECT_EQ(media.background, nullptr);
        EXPECT_EQ(media.music, nullptr);
    }
}

TEST_F(GameLoop, FirstFrameCreatesOneCarInSlotZeroAndMovesIt) {
    GameState game{};
    GameMedia media{};
    ASSERT_TRUE(set_up_game(game, media, MODE_TIMED));
    ::testing::internal::CaptureStdout();
    // Output is captured because the creation message is the only record of where the car began:
    // by the end of the frame it has already moved.
    run_frame(game, media);
    std::string out = ::testing::internal::GetCapturedStdout();

    int slot = -1, x = 0, y = 0, direction = -1, lane = -1;
    ASSERT_EQ(std::sscanf(out.c_str(), "Created car %d at %d, %d with direction %d on lane %d\n",
                          &slot, &x, &y, &direction, &lane),
              5)
        << out;
    // The sscanf above matches only a message at offset 0, so a search from offset 1 finds a
    // second creation, if there was one.
    EXPECT_EQ(out.find("Created car", 1), std::string::npos) << out;
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(active_cars(game), 1);
    const Car &car = game.cars[0];
    EXPECT_EQ(car.direction, direction);
    EXPECT_EQ(car.lane, lane);
    // Both tables are indexed by direction. Direction 2, for example, takes 1 from x and leaves y
    // alone.
    const int dx[4] = {0, 0, -1, 1};
    const int dy[4] = {-1, 1, 0, 0};
    EXPECT_EQ(car.x, x + dx[direction]);
    EXPECT_EQ(car.y, y + dy[direction]);
    // Each direction has two neighbouring counters, one per lane: direction 3 on lane 1 is counted
    // in laneCount[7].
    EXPECT_EQ(game.laneCount[direction * 2 + lane], 1);
    EXPECT_EQ(game.frameCount, 1);
    EXPECT_EQ(game.spawnedThisFrame, 0);
    tear_down_game(game, media);
}

// Without its background picture every frame starts from black, so nothing drawn before (the
// menu, the previous frame's cars) shows through.
TEST_F(GameLoop, MissingBackgroundStartsEveryFrameBlack) {
    GameState game{};
    GameMedia media{};
    ASSERT_TRUE(set_up_game(game, media, MODE_TIMED));
    free_sprite(media.background);
    // The pointer must be cleared along with the release, or the frame and the teardown would use
    // a freed surface.
    media.background = nullptr;
    // This colour stands for whatever was on the screen before. If even one pixel of it survives
    // the frame, the first check below fails.
    fill_screen(nullptr, 10, 200, 30);
    ::testing::internal::CaptureStdout();
    run_frame(game, media);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(count_pixels(0, 0, 320, 240, screen_colour(10, 200, 30)), 0);
    // Tiles, cars and text cover part of the black, so only more than half of the 76800 pixels is
    // required.
    EXPECT_GT(count_pixels(0, 0, 320, 240, screen_colour(0, 0, 0)), 320 * 240 / 2);
    tear_down_game(game, media);
}

TEST_F(GameLoop, TimedGameRuns2400PacedFramesAndNeverShowsZero) {
    GameState game{};
    GameMedia media{};
    ASSERT_TRUE(set_up_game(game, media, MODE_TIMED));
    int frames = 0;
    int lastScore = 0;
    // The cap of 5000 frames ends the loop if the game never sets quit; the exact length is
    // checked after it.
    while (game.quit == 0 && frames < 5000) {
        run_frame(game, media);
        EXPECT_EQ(get_ticks() - game.frameStart, 25u);
        int score = -1, remaining = -1;
        ASSERT_EQ(
            std::sscanf(game.statusText, "Score: %d   Time Remaining: %d", &score, &remaining), 2)
            << game.statusText;
        // Integer division gives 40 frames to each second: frames 0 to 39 show 60, frame 40 shows
        // 59, and the last frame, 2399, shows 60 - 59 = 1. Zero is reached only in timeLeft, after
        // the last status line.
        EXPECT_EQ(remaining, 60 - frames / 40) << "frame " << frames;
        EXPECT_EQ(score, game.score);
        EXPECT_GE(score, lastScore);
        lastScore = score;
        frames++;
    }
    EXPECT_EQ(frames, 2400);
    EXPECT_EQ(game.timeLeft, 0);
    EXPECT_EQ(game.lives, 10);
    EXPECT_EQ(tear_down_game(game, media), game.score);
}

TEST_F(GameLoop, PacingHoldsAcrossTheClockWrap) {
    GameState game{};
    GameMedia media{};
    ASSERT_TRUE(set_up_game(game, media, MODE_LIVES));
    // The clock starts 16 ms before the 32-bit counter wraps, so 25 ms later it reads 25 - 16 = 9.
    // Pacing that compared absolute times instead of unsigned differences would fail here.
    null_set_ticks(0xfffffff0u);
    run_frame(game, media);
    EXPECT_EQ(game.frameStart, 0xfffffff0u);
    EXPECT_EQ(get_ticks(), 9u);
    run_frame(game, media);
    EXPECT_EQ(game.frameStart, 9u);
    EXPECT_EQ(get_ticks(), 34u);
    tear_down_game(game, media);
}

TEST_F(GameLoop, ButtonPressesActBeforeTheFrameAndReleasesDoNothing) {
    GameState game{};
    GameMedia media{};
    ASSERT_TRUE(set_up_game(game, media, MODE_TIMED));
    press(0);
    press(14);
    // Two presses of the same button in one frame cancel out, so junction 3 ends horizontal, as it
    // began.
    press(15);
    press(15);
    for (int button : {2, 6, 10, 11, 12, 13, 18}) {
        press(button);
    }
    // Only a release of 3 is queued, without a press, and junction 2 must stay horizontal.
    null_push_button(3, false);
    run_frame(game, media);
    EXPECT_EQ(game.junctions[0].setting, SETTING_VERTICAL);
    EXPECT_EQ(game.junctions[1].setting, SETTING_VERTICAL);
    EXPECT_EQ(game.junctions[2].setting, SETTING_HORIZONTAL);
    EXPECT_EQ(game.junctions[3].setting, SETTING_HORIZONTAL);
    for (const Junction &junction : game.junctions) {
        EXPECT_EQ(junction.switchRequest, 0);
    }
    EXPECT_EQ(game.quit, 0);
    tear_down_game(game, media);
}

// A click position and the index of the junction it must switch, or -1 for none.
struct ClickCase {
    int x;
    int y;
    int switched;
};

// A click on a junction's tile, edges included, switches that junction and no other; a click
// just beside a tile does nothing.
TEST_F(GameLoop, ClickOnATileSwitchesItsJunction) {
    // The edge cases fix the tile of junction 0 at x 110 to 140 and y 80 to 105, both ends
    // included: 110, 80 and 140, 105 hit, while x 109 and 141 and y 79 and 106 miss.
    const ClickCase cases[] = {
        {125, 93, 0},  {195, 93, 1},   {125, 148, 2},  {195, 148, 3}, {110, 80, 0},
        {140, 105, 0}, {180, 135, 3},  {210, 160, 3},  {141, 93, -1}, {109, 93, -1},
        {125, 79, -1}, {125, 106, -1}, {160, 120, -1}, {0, 0, -1},
    };
    for (const ClickCase &c : cases) {
        // Every case gets a new game, so a junction switched by one click is horizontal again for
        // the next.
        GameState game{};
        GameMedia media{};
        ASSERT_TRUE(set_up_game(game, media, MODE_TIMED));
        null_click(c.x, c.y);
        run_frame(game, media);
        for (int k = 0; k < JUNCTIONS; k++) {
            // An expected index of -1 equals no k, so in those cases all the junctions must still
            // be horizontal.
            EXPECT_EQ(game.junctions[k].setting,
                      k == c.switched ? SETTING_VERTICAL : SETTING_HORIZONTAL)
                << "junction " << k << " after a click at " << c.x << ", " << c.y;
        }
        tear_down_game(game, media);
    }
}

TEST_F(GameLoop, TilesTakeNoClicksOnceTheGameIsOver) {
    GameState game{};
    GameMedia media{};
    ASSERT_TRUE(set_up_game(game, media, MODE_TIMED));
    tear_down_game(game, media);
    // The same point switches junction 0 while a game is running; after the teardown it must not
    // even produce an input.
    null_click(125, 93);
    Input input;
    EXPECT_EQ(poll_event(&input), 0);
}

TEST_F(GameLoop, RequestWaitsForTheFrameWhoseScanFindsTheBoxEmpty) {
    GameState game{};
    GameMedia media{};
    ASSERT_TRUE(set_up_game(game, media, MODE_TIMED));
    // A leftward car inside the top-right junction; its rear (x + 12) leaves the box at x 167.
    Car &car = game.cars[20];
    car = Car{1, 200, 96, 200, 96, DIR_LEFT, 0, 0};
    // The car is put on the road by hand, so its lane's counter has to be raised by hand too, or
    // the count would no longer match the cars.
    game.laneCount[DIR_LEFT * 2]++;
    press(14);
    // Zero means not switched yet and also keeps the loop going. At one pixel a frame the car
    // needs 33 frames from 200 to 167, well inside the limit of 100.
    int switchedFrom = 0;
    for (int frame = 0; frame < 100 && switchedFrom == 0; frame++) {
        // The position is taken before the frame because the scan sees the car where the previous
        // frame left it, not where this frame's step puts it.
        const int before = car.x;
        run_frame(game, media);
        if (game.junctions[1].setting == SETTING_VERTICAL) {
            switchedFrom = before;
        } else {
            ASSERT_EQ(game.junctions[1].switchRequest, 1) << "frame " << frame;
        }
    }
    EXPECT_EQ(switchedFrom, 167);
    EXPECT_EQ(game.junctions[1].switchRequest, 0);
    tear_down_game(game, media);
}

TEST_F(GameLoop, PauseDropsEverythingUntilStartThenTheRestIsHandled) {
    GameState game{};
    GameMedia media{};
    ASSERT_TRUE(set_up_game(game, media, MODE_TIMED));
    const int volume = masterVolume;
    // The first press of 8 starts the pause. The release, 3, 9 and 16 are dropped: no quit, no
    // louder volume, and junction 2 stays as it was. The second press of 8 resumes, so 15 still
    // reaches junction 3 in the same frame.
    null_push_button(8, true);
    null_push_button(8, false);
    press(3);
    press(9);
    press(16);
    null_push_button(8, true);
    press(15);
    run_frame(game, media);
    EXPECT_EQ(game.quit, 0);
    EXPECT_EQ(masterVolume, volume);
    EXPECT_EQ(game.junctions[2].setting, SETTING_HORIZONTAL);
    EXPECT_EQ(game.junctions[3].setting, SETTING_VERTICAL);
    // The pause lies before the frame's start time, so the frame is still paced to 25 ms.
    EXPECT_EQ(get_ticks() - game.frameStart, 25u);
    // However many inputs the pause swallowed, it counts as no frame and takes no game time.
    EXPECT_EQ(game.frameCount, 1);
    EXPECT_EQ(game.timeLeft, 60);
    tear_down_game(game, media);
}

TEST_F(GameLoop, VolumeButtonsChangeTheMasterVolume) {
    GameState game{};
    GameMedia media{};
    ASSERT_TRUE(set_up_game(game, media, MODE_LIVES));
    set_volume(64);
    press(16);
    press(16);
    run_frame(game, media);
    // Two steps of 10 up from 64 give 84, and the one step down after it gives 74.
    EXPECT_EQ(masterVolume, 84);
    press(17);
    run_frame(game, media);
    EXPECT_EQ(masterVolume, 74);
    // The master volume is global and outlives the game, so it is put back for the tests that
    // follow.
    set_volume(START_VOLUME);
    tear_down_game(game, media);
}

TEST_F(GameLoop, QuitFrameRunsToItsEnd) {
    GameState game{};
    GameMedia media{};
    ASSERT_TRUE(set_up_game(game, media, MODE_TIMED));
    // After 39 frames the next one is the 40th, which completes the first second. The quit frame
    // thus has a countdown step to carry out as well.
    for (int frame = 0; frame < 39; frame++) {
        run_frame(game, media);
    }
    // A rightward car one pixel short of leaving, in the last slot.
    Car &car = game.cars[29];
    // Cars are created at random, so the slot must be shown to be free before it is overwritten.
    ASSERT_EQ(car.active, 0);
    car = Car{1, 319, 83, 331, 83, DIR_RIGHT, 0, 0};
    game.laneCount[DIR_RIGHT * 2]++;
    const int score = game.score;
    const Uint32 ticks = get_ticks();

    null_push_button(9, true);
    run_frame(game, media);
    EXPECT_EQ(game.quit, 1);
    EXPECT_EQ(car.active, 0);
    EXPECT_EQ(game.score, score + 1);
    // The status line already has the new point but still shows 60, although timeLeft is 59
    // afterwards: the text is made after the cars move and before the countdown.
    EXPECT_EQ(std::string(game.statusText),
              "Score: " + std::to_string(score + 1) + "   Time Remaining: 60");
    EXPECT_EQ(get_ticks() - ticks, 25u);
    EXPECT_EQ(game.frameCount, 40);
    EXPECT_EQ(game.timeLeft, 59);
    EXPECT_EQ(tear_down_game(game, media), score + 1);
}

TEST_F(GameLoop, QuitButtonEndsPlayGameAfterOneFrame) {
    for (int mode : {MODE_TIMED, MODE_LIVES}) {
        const Uint32 ticks = get_ticks();
        null_push_button(9, true);
        EXPECT_EQ(play_game(mode), 0);
        EXPECT_EQ(get_ticks() - ticks, 25u);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
}

TEST_F(GameLoop, SecondGameStartsFromTheSameStateAsTheFirst) {
    GameState game{};
    GameMedia media{};
    ASSERT_TRUE(set_up_game(game, media, MODE_LIVES));
    expect_start_state(game, MODE_LIVES);
    std::srand(5);
    for (int frame = 0; frame < 1500; frame++) {
        // Frames 0, 97, 194 and so on press a button, alternating between 0 and 15, so that
        // traffic passes in changing directions.
        if (frame % 97 == 0) {
            press(frame % 2 == 0 ? 0 : 15);
        }
        run_frame(game, media);
    }
    press(4);
    press(9);
    run_frame(game, media);
    ASSERT_EQ(game.quit, 1);
    // Without cars left on the road the second set-up would have little to clear, and the test
    // would prove little.
    ASSERT_GT(active_cars(game), 0);
    tear_down_game(game, media);

    // The same two objects are used again on purpose: anything the set-up fails to reset would
    // still hold the first game's value.
    ASSERT_TRUE(set_up_game(game, media, MODE_TIMED));
    expect_start_state(game, MODE_TIMED);
    tear_down_game(game, media);
}

namespace {

// One sprite call as the headless driver records it.
struct Drawn {
    const SDL_Surface *sprite;
    int x;
    int y;
    // Sprites are compared by address, so two surfaces with equal pixels still count as different.
    bool operator==(const Drawn &other) const {
        return sprite == other.sprite && x == other.x && y == other.y;
    }
};

// GoogleTest uses this to print a readable call when a comparison fails.
std::ostream &operator<<(std::ostream &out, const Drawn &drawn) {
    return out << drawn.sprite << " at " << drawn.x << ", " << drawn.y;
}

// The sprites the screen drew since the record was cleared, in their order; releases apart.
std::vector<Drawn> recorded_draws(std::vector<const SDL_Surface *> *released = nullptr) {
    int count = 0;
    const SpriteCall *calls = null_sprite_calls(&count);
    EXPECT_LE(count, SPRITE_CALL_RECORD);
    std::vector<Drawn> drawn;
    // The count can be larger than the record. That fails the check above, but the loop must still
    // stop at the end of the array.
    for (int k = 0; k < count && k < SPRITE_CALL_RECORD; k++) {
        if (calls[k].released) {
            if (released != nullptr) {
                released->push_back(calls[k].sprite);
            }
        } else {
            drawn.push_back({calls[k].sprite, calls[k].x, calls[k].y});
        }
    }
    return drawn;
}

// A car followed from the frame it was created in: whether every frame moved it one pixel.
struct FollowedCar {
    // Stays -1 until a car appears in the slot; each later car in the same slot starts a new
    // record.
    int createdIn = -1;
    bool neverHeld = true;
};

} // namespace

// The frame's calls, checked in a scripted game against the cars' state: the background, the
// four tiles, then every car that was on the road when its step began, in slot order, at the
// position its step left it (a car that left in its step at its exit position, outside the
// screen), then the status line. A car that is never held leaves in its 252nd frame (vertical)
// or 332nd (horizontal), counting the frame it was created in, and is not drawn after it. At the
// end the seven images are released in the order they were loaded.
TEST_F(GameLoop, FramesDrawEveryCarThatSteppedAndTeardownReleasesInLoadingOrder) {
    GameState game{};
    GameMedia media{};
    ASSERT_TRUE(set_up_game(game, media, MODE_TIMED));
    std::srand(7);
    // The tables are indexed by direction and hold y for vertical cars, x for horizontal ones.
    // From 240 to -12 is 252 steps, from 320 to -12 is 332, which is where the frame counts below
    // come from.
    const int entry[4] = {240, -12, 320, -12};
    const int exitAt[4] = {-12, 240, -12, 320};
    const int step[4] = {-1, 1, -1, 1};
    FollowedCar followed[CAR_SLOTS];
    std::vector<Drawn> leftLastFrame;
    int leftUnheld[2] = {0, 0};
    for (int frame = 0; frame < 1100; frame++) {
        // Horizontal traffic passes from the start; from frame 400 the vertical traffic does.
        if (frame == 400) {
            for (int k = 0; k < JUNCTIONS; k++) {
                press(junction_button(k));
            }
        }
        // A full copy, because only a comparison with the state before the frame tells a created
        // car from one that stayed or left.
        GameState before = game;
        ::testing::internal::CaptureStdout();
        null_clear_sprite_calls();
        run_frame(game, media);
        ::testing::internal::GetCapturedStdout();
        std::vector<Drawn> drawn = recorded_draws();

        std::vector<Drawn> expected = {{media.background, 0, 0}};
        for (const Junction &junction : game.junctions) {
            expected.push_back({media.sprites[junction.setting], junction.rect.x, junction.rect.y});
        }
        std::vector<Drawn> leaving;
        for (int slot = 0; slot < CAR_SLOTS; slot++) {
            const Car &car = game.cars[slot];
            const bool wasOn = before.cars[slot].active == 1;
            const bool created = !wasOn && car.active == 1;
            // A slot empty both before and after the frame had no car to step, so no draw call is
            // expected for it.
            if (!wasOn && !created) {
                continue;
            }
            const bool vertical = car.direction == DIR_UP || car.direction == DIR_DOWN;
            const int position = vertical ? car.y : car.x;
            FollowedCar &follow = followed[slot];
            if (created) {
                // A car moves in the frame that creates it: an upward one enters at 240 and must
                // already be at 239.
                follow = FollowedCar{frame, position == entry[car.direction] + step[car.direction]};
            } else {
                const int old = vertical ? before.cars[slot].y : before.cars[slot].x;
                // Once false it stays false for this car, since a single held frame makes its
                // travel time unpredictable.
                follow.neverHeld = follow.neverHeld && position == old + step[car.direction];
            }
            // Tiles and cars share one array: a setting indexes it directly, a direction only
            // after CAR_SPRITE_BASE is added.
            const Drawn car_drawn = {media.sprites[car.direction + CAR_SPRITE_BASE], car.x, car.y};
            expected.push_back(car_drawn);
            if (car.active == 0) {
                ASSERT_EQ(position, exitAt[car.direction]) << "slot " << slot;
                leaving.push_back(car_drawn);
                if (follow.neverHeld) {
                    // The frame of creation counts too, hence the + 1: a vertical car created in
                    // frame 10 leaves in frame 261.
                    EXPECT_EQ(frame - follow.createdIn + 1, vertical ? 252 : 332)
                        << "slot " << slot << " direction " << car.direction;
                    leftUnheld[vertical ? 0 : 1]++;
                }
            }
        }
        // The extra call is the status line. The sizes must agree first, so that the indexing
        // below and back() stay within the vector.
        ASSERT_EQ(drawn.size(), expected.size() + 1) << "frame " << frame;
        for (size_t k = 0; k < expected.size(); k++) {
            ASSERT_EQ(drawn[k], expected[k]) << "frame " << frame << ", call " << k;
        }
        // The text's surface is not one of the loaded images, so only its position can be checked.
        const Drawn status = drawn.back();
        EXPECT_EQ(status.x, 0);
        EXPECT_EQ(status.y, 0);
        for (const Drawn &gone : leftLastFrame) {
            for (const Drawn &call : drawn) {
                EXPECT_FALSE(call == gone) << "drawn again after it left: " << gone;
            }
        }
        leftLastFrame = leaving;
    }
    // The travel times are checked only for cars that were never held, so at least one of each
    // kind must have left.
    EXPECT_GT(leftUnheld[0], 0) << "no vertical car left unheld";
    EXPECT_GT(leftUnheld[1], 0) << "no horizontal car left unheld";

    // The addresses are saved before the teardown and afterwards only compared, never followed.
    const std::vector<const SDL_Surface *> images = {
        media.background,
        media.sprites[DIR_UP + CAR_SPRITE_BASE],
        media.sprites[DIR_DOWN + CAR_SPRITE_BASE],
        media.sprites[DIR_LEFT + CAR_SPRITE_BASE],
        media.sprites[DIR_RIGHT + CAR_SPRITE_BASE],
        media.sprites[SETTING_VERTICAL],
        media.sprites[SETTING_HORIZONTAL],
    };
    for (const SDL_Surface *image : images) {
        ASSERT_NE(image, nullptr);
    }
    null_clear_sprite_calls();
    tear_down_game(game, media);
    std::vector<const SDL_Surface *> released;
    EXPECT_EQ(recorded_draws(&released), std::vector<Drawn>{});
    // Equal vectors mean that each image was released exactly once, in this order, and nothing
    // else was.
    EXPECT_EQ(released, images);
}

TEST_F(GameLoop, LongRandomGamesKeepTheirInvariantsEveryFrame) {
    // Buttons 8 and 9 are left out: 8 would pause the game until it was pressed again, and 9 would
    // end it early.
    const int buttons[] = {0, 1, 3, 4, 5, 7, 14, 15, 2, 6, 10, 13, 16, 17, 18};
    std::mt19937 presses(2024);
    int totalFrames = 0;
    // Games end at different lengths, so rounds are added until 12000 frames have run. The limit
    // of 20 rounds guards against games that end at once, and the last check reports it.
    for (int round = 0; totalFrames < 12000 && round < 20; round++) {
        GameState game{};
        GameMedia media{};
        ASSERT_TRUE(set_up_game(game, media, round % 2 == 0 ? MODE_LIVES : MODE_TIMED));
        std::srand(static_cast<unsigned>(round + 1));
        for (int frame = 0; game.quit == 0 && frame < 6000; frame++, totalFrames++) {
            SCOPED_TRACE("round " + std::to_string(round) + " frame " + std::to_string(frame));
            if (presses() % 4 == 0) {
                press(buttons[presses() % (sizeof buttons / sizeof buttons[0])]);
            }
            run_checked_frame(game, media);
            // A fatal failure inside run_checked_frame returns only from that function, so the
            // test has to stop itself, after releasing the game's media.
            if (HasFatalFailure()) {
                tear_down_game(game, media);
                return;
            }
        }
        tear_down_game(game, media);
    }
    EXPECT_GE(totalFrames, 12000);
}
