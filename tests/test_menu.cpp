// The menu's choices, tie-breaks, clicked rows and score line, with pad and mouse events in SDL's
// real queue.
#include "game_state.h"
#include "platform.h"
#include "sdl_fixture.h"
#include "shell.h"
#include "text.h"

#include <functional>
#include <numeric>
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

struct Click {
    int x;
    int y;
    Uint8 button;
};

SDL_Event mouse_event(const Click &click, bool down) {
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.type = event.type;
    event.button.button = click.button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Uint16>(click.x);
    event.button.y = static_cast<Uint16>(click.y);
    return event;
}

void push_mouse(const Click &click, bool down) {
    SDL_Event event = mouse_event(click, down);
    SDL_PushEvent(&event);
}

// What SDL's timer thread adds once the menu reads its queue: a pad button, then clicks. The
// menu keeps the last choice of a pass, so a click that chooses wins over the button, and one
// that does not leaves the button's choice.
struct Script {
    std::vector<Click> clicks;
    int buttonBefore;
};

// The menu takes (and drops) an event of the program's own kind at its first poll, which comes
// after it has handed over its rows; till then the marker is in the queue.
void push_marker() {
    SDL_Event marker = {};
    marker.type = SDL_USEREVENT;
    SDL_PushEvent(&marker);
}

bool marker_waiting() {
    SDL_Event marker;
    return SDL_PeepEvents(&marker, 1, SDL_PEEKEVENT, SDL_EVENTMASK(SDL_USEREVENT)) == 1;
}

// Runs on SDL's timer thread every 5 ms until the menu has taken the marker; then adds the whole
// script in one call, under the queue's lock, so that the menu's pass reads all of it or none.
Uint32 push_script(Uint32 interval, void *param) {
    if (marker_waiting()) {
        return interval;
    }
    const Script &script = *static_cast<const Script *>(param);
    std::vector<SDL_Event> events = {sdl_button_event(script.buttonBefore)};
    for (const Click &click : script.clicks) {
        events.push_back(mouse_event(click, true));
        events.push_back(mouse_event(click, false));
    }
    const int count = static_cast<int>(events.size());
    EXPECT_EQ(SDL_PeepEvents(events.data(), count, SDL_ADDEVENT, 0), count);
    return 0;
}

// Runs the menu while the timer adds the script once the menu reads; returns the menu's choice.
int menu_with(const Script &script) {
    push_marker();
    SDL_TimerID timer = SDL_AddTimer(5, push_script, const_cast<Script *>(&script));
    int choice = run_menu(-1);
    SDL_RemoveTimer(timer);
    drain_sdl_events();
    return choice;
}

struct RowCase {
    const char *name;
    Click click;
    int buttonBefore;
    int expected;
};

class MenuClick : public ::testing::TestWithParam<RowCase> {};

// A left click anywhere on a choice's row chooses it as its button does; the row's edges count.
TEST_P(MenuClick, ChoosesTheRowClicked) {
    start_sdl_screen();
    drain_sdl_events();
    const Script script{{GetParam().click}, GetParam().buttonBefore};
    EXPECT_EQ(menu_with(script), GetParam().expected);
}

const Click LEFT_AT_TIMED = {160, 194, SDL_BUTTON_LEFT};

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuClick,
    ::testing::Values(
        RowCase{"timed_row", LEFT_AT_TIMED, BUTTON_Y, MODE_TIMED},
        RowCase{"timed_row_top_left", {8, 186, SDL_BUTTON_LEFT}, BUTTON_Y, MODE_TIMED},
        RowCase{"timed_row_bottom_right", {311, 202, SDL_BUTTON_LEFT}, BUTTON_Y, MODE_TIMED},
        RowCase{"lives_row", {160, 211, SDL_BUTTON_LEFT}, BUTTON_B, MODE_LIVES},
        RowCase{"lives_row_top", {160, 203, SDL_BUTTON_LEFT}, BUTTON_B, MODE_LIVES},
        RowCase{"quit_row", {160, 228, SDL_BUTTON_LEFT}, BUTTON_Y, -1},
        RowCase{"quit_row_bottom", {20, 236, SDL_BUTTON_LEFT}, BUTTON_Y, -1},
        RowCase{"above_the_rows", {160, 185, SDL_BUTTON_LEFT}, BUTTON_Y, MODE_LIVES},
        RowCase{"left_of_the_rows", {7, 194, SDL_BUTTON_LEFT}, BUTTON_Y, MODE_LIVES},
        RowCase{"right_of_the_rows", {312, 228, SDL_BUTTON_LEFT}, BUTTON_Y, MODE_LIVES},
        RowCase{"below_the_rows", {160, 237, SDL_BUTTON_LEFT}, BUTTON_Y, MODE_LIVES},
        RowCase{"title", {160, 60, SDL_BUTTON_LEFT}, BUTTON_Y, MODE_LIVES},
        RowCase{"right_button", {160, 228, SDL_BUTTON_RIGHT}, BUTTON_Y, MODE_LIVES},
        RowCase{"middle_button", {160, 194, SDL_BUTTON_MIDDLE}, BUTTON_Y, MODE_LIVES}),
    [](const ::testing::TestParamInfo<RowCase> &info) { return std::string(info.param.name); });

// A click made before the menu showed belonged to the screen before it.
TEST(MenuClick, ClickBeforeTheMenuShowsIsDropped) {
    start_sdl_screen();
    drain_sdl_events();
    push_mouse(LEFT_AT_TIMED, true);
    push_mouse(LEFT_AT_TIMED, false);
    const Script script{{}, BUTTON_Y};
    EXPECT_EQ(menu_with(script), MODE_LIVES);
}

struct ScoreCase {
    int lastScore;
    bool shown;
};

class MenuScore : public ::testing::TestWithParam<ScoreCase> {};

// Every pixel of the screen, row by row.
std::vector<Uint16> screen_pixels() {
    std::vector<Uint16> pixels;
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        for (int x = 0; x < SCREEN_WIDTH; x++) {
            pixels.push_back(screen_pixel(x, y));
        }
    }
    return pixels;
}

// The score line is yellow with its top-left corner at (100, 30), and only for scores above 0;
// without it the screen shows the menu's picture and nothing else.
TEST_P(MenuScore, ShowsTheLastScoreOnlyAboveZero) {
    start_sdl_screen();
    drain_sdl_events();
    fill_screen(nullptr, 0, 0, 0);
    SDL_Surface *picture = load_sprite("data/images/menu.png");
    ASSERT_NE(picture, nullptr);
    draw_sprite(picture, nullptr, nullptr);
    free_sprite(picture);
    const std::vector<Uint16> pictureAlone = screen_pixels();
    fill_screen(nullptr, 0, 0, 0);
    push_sdl_button(BUTTON_B);
    run_menu(GetParam().lastScore);
    const Uint16 yellow = screen_colour(255, 255, 0);
    const int inScoreLine = count_pixels(100, 30, 320, 50, yellow);
    if (GetParam().shown) {
        EXPECT_GT(inScoreLine, 20);
        EXPECT_EQ(count_pixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, yellow), inScoreLine)
            << "yellow outside the score line";
    } else {
        const std::vector<Uint16> shown = screen_pixels();
        const long drawnOver =
            std::inner_product(shown.begin(), shown.end(), pictureAlone.begin(), 0L,
                               std::plus<long>(), std::not_equal_to<Uint16>());
        EXPECT_EQ(drawnOver, 0) << "pixels drawn over the menu's picture";
    }
    EXPECT_EQ(currentFont, nullptr) << "the menu closes its font again";
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuScore,
                         ::testing::Values(ScoreCase{-1, false}, ScoreCase{0, false},
                                           ScoreCase{1, true}, ScoreCase{2147483647, true}));

} // namespace
