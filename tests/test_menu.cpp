// The menu's choices, tie-breaks and score line, with pad events in SDL's real queue.
#include "game_state.h"
#include "platform.h"
#include "sdl_fixture.h"
#include "shell.h"
#include "text.h"

#include <vector>

namespace {

struct Press {
    int button;
    bool down;
};

struct MenuCase {
    const char *name;
    std::vector<Press> presses;
    int expected;
};

class MenuChoice : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuChoice, ReturnsTheChoiceOfOnePass) {
    start_sdl_screen();
    drain_sdl_events();
    for (const Press &press : GetParam().presses) {
        push_sdl_button(press.button, press.down);
    }
    EXPECT_EQ(run_menu(-1), GetParam().expected);
    SDL_Event left;
    EXPECT_EQ(SDL_PollEvent(&left), 0) << "the menu drains the whole queue in its pass";
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuChoice,
    ::testing::Values(
        MenuCase{"B_timed", {{13, true}}, MODE_TIMED},
        MenuCase{"Y_lives", {{15, true}}, MODE_LIVES}, MenuCase{"Select_quits", {{9, true}}, -1},
        MenuCase{"last_mode_wins", {{13, true}, {15, true}}, MODE_LIVES},
        MenuCase{"last_mode_wins_reversed", {{15, true}, {13, true}}, MODE_TIMED},
        MenuCase{"quit_before_mode_wins", {{9, true}, {13, true}}, -1},
        MenuCase{"quit_after_mode_wins", {{15, true}, {9, true}}, -1},
        MenuCase{"releases_ignored", {{9, false}, {13, false}, {15, true}}, MODE_LIVES},
        MenuCase{"game_buttons_ignored",
                 {{8, true}, {16, true}, {17, true}, {0, true}, {14, true}, {18, true}, {13, true}},
                 MODE_TIMED}),
    [](const ::testing::TestParamInfo<MenuCase> &info) { return std::string(info.param.name); });

struct ScoreCase {
    int lastScore;
    bool shown;
};

class MenuScore : public ::testing::TestWithParam<ScoreCase> {};

// The score line is yellow with its top-left corner at (100, 30), and only for scores above 0.
TEST_P(MenuScore, ShowsTheLastScoreOnlyAboveZero) {
    start_sdl_screen();
    drain_sdl_events();
    fill_screen(nullptr, 0, 0, 0);
    push_sdl_button(BUTTON_B);
    run_menu(GetParam().lastScore);
    int yellow = count_pixels(100, 30, 320, 50, screen_colour(255, 255, 0));
    int yellowElsewhere = count_pixels(0, 0, 100, 30, screen_colour(255, 255, 0));
    if (GetParam().shown) {
        EXPECT_GT(yellow, 20);
    } else {
        EXPECT_EQ(yellow, 0);
    }
    EXPECT_EQ(yellowElsewhere, 0);
    EXPECT_EQ(currentFont, nullptr) << "the menu closes its font again";
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuScore,
                         ::testing::Values(ScoreCase{-1, false}, ScoreCase{0, false},
                                           ScoreCase{1, true}, ScoreCase{2147483647, true}));

} // namespace
