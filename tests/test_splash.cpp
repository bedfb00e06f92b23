// The splash and the menu after it on the headless driver, with pad presses at set times on its
// fake clock: what the splash forgets, and what the menu takes.
#include "game_state.h"
#include "platform.h"
#include "platform_null.h"
#include "sdl_fixture.h"
#include "shell.h"

#include <string>
#include <vector>

namespace {

// The splash shows for 2.1 s from the fake clock's 0; the menu's first poll comes right after.
const Uint32 SPLASH_END = 2100;

struct Timed {
    Uint32 at;
    int button;
    bool down;
};

struct SplashCase {
    const char *name;
    std::vector<Timed> script;
    int expected;
};

class SplashThenMenu : public ::testing::TestWithParam<SplashCase> {};

TEST_P(SplashThenMenu, MenuTakesWhatCameAfterTheSplashAndWhatIsStillHeld) {
    // No mixer: the splash's jingle, which the program keeps for good, is not loaded.
    start_sdl_screen();
    null_set_ticks(0);
    for (const Timed &step : GetParam().script) {
        null_push_button_at(step.at, step.button, step.down);
    }
    show_splash();
    EXPECT_EQ(get_ticks(), SPLASH_END);
    EXPECT_EQ(run_menu(-1), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Splash, SplashThenMenu,
    ::testing::Values(
        // B tapped during the splash is forgotten; Y tapped at the menu counts.
        SplashCase{"tap_during_splash_forgotten",
                   {{500, BUTTON_B, true}, {700, BUTTON_B, false}, {2300, BUTTON_Y, true}},
                   MODE_LIVES},
        // Y pressed during the splash and still held when the menu shows acts there, before a
        // B tapped at the menu later.
        SplashCase{"held_through_splash_acts",
                   {{1500, BUTTON_Y, true}, {2400, BUTTON_B, true}},
                   MODE_LIVES},
        // Released on the splash's last millisecond: gone.
        SplashCase{"released_at_the_end_forgotten",
                   {{100, BUTTON_SELECT, true},
                    {SPLASH_END, BUTTON_SELECT, false},
                    {2200, BUTTON_B, true}},
                   MODE_TIMED},
        // A press made the moment the menu is on the screen, and tapped at once, counts.
        SplashCase{"tap_as_the_menu_shows",
                   {{SPLASH_END + 1, BUTTON_SELECT, true},
                    {SPLASH_END + 1, BUTTON_SELECT, false},
                    {5000, BUTTON_B, true}},
                   -1},
        // Held from before the splash to after its end: still a press at the menu.
        SplashCase{"held_before_splash_acts",
                   {{0, BUTTON_B, true}, {3000, BUTTON_B, false}, {3000, BUTTON_Y, true}},
                   MODE_TIMED}),
    [](const ::testing::TestParamInfo<SplashCase> &info) { return std::string(info.param.name); });

} // namespace
