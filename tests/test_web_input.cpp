// The browser driver's part that needs no browser: a gamepad in the browser's standard layout as
// the console's buttons, the browser's unnamed key codes, and a finger's touch near a crossing.
#include "rules.h"
#include "shell.h"
#include "web_input.h"

#include <gtest/gtest.h>

#include <stddef.h>

#include <set>
#include <string>
#include <vector>

namespace {

uint32_t bits(std::initializer_list<int> indices) {
    uint32_t pressed = 0;
    for (int index : indices) {
        pressed |= 1u << index;
    }
    return pressed;
}

std::set<int> held_of(uint32_t pressed) {
    bool held[BUTTON_COUNT];
    for (bool &entry : held) {
        entry = true; // every entry not held must be cleared
    }
    mark_standard_pad(pressed, held);
    std::set<int> out;
    for (int button = 0; button < BUTTON_COUNT; button++) {
        if (held[button]) {
            out.insert(button);
        }
    }
    return out;
}

// Standard layout: 0 A, 1 B, 2 X, 3 Y, 4 LB, 5 RB, 6 LT, 7 RT, 8 Back, 9 Start, 10 left stick,
// 11 right stick, 12 up, 13 down, 14 left, 15 right, 16 Guide.
struct PadCase {
    std::string name;
    uint32_t pressed;
    std::set<int> held;
};

TEST(WebPad, StandardButtonsGiveTheDesktopsButtonsOfTheirName) {
    const std::vector<PadCase> cases = {
        {"nothing", 0, {}},
        {"A", bits({0}), {BUTTON_A}},
        {"B", bits({1}), {BUTTON_B}},
        {"X", bits({2}), {BUTTON_X}},
        {"Y", bits({3}), {BUTTON_Y}},
        {"shoulders", bits({4, 5}), {BUTTON_L, BUTTON_R}},
        {"triggers do nothing", bits({6, 7}), {}},
        {"Back is Select", bits({8}), {BUTTON_SELECT}},
        {"Start", bits({9}), {BUTTON_START}},
        {"left stick press", bits({10}), {BUTTON_STICK}},
        {"right stick press does nothing", bits({11}), {}},
        {"Guide does nothing", bits({16}), {}},
        {"buttons past the layout do nothing", bits({17, 20, 31}), {}},
        {"B and Start together", bits({1, 9}), {BUTTON_B, BUTTON_START}},
    };
    for (const PadCase &c : cases) {
        EXPECT_EQ(held_of(c.pressed), c.held) << c.name;
    }
}

TEST(WebPad, DpadIsTheStickWithItsDiagonals) {
    const std::vector<PadCase> cases = {
        {"up", bits({12}), {BUTTON_UP}},
        {"down", bits({13}), {BUTTON_DOWN}},
        {"left", bits({14}), {BUTTON_LEFT}},
        {"right", bits({15}), {BUTTON_RIGHT}},
        {"up-left", bits({12, 14}), {BUTTON_UP_LEFT}},
        {"up-right", bits({12, 15}), {BUTTON_UP_RIGHT}},
        {"down-left", bits({13, 14}), {BUTTON_DOWN_LEFT}},
        {"down-right", bits({13, 15}), {BUTTON_DOWN_RIGHT}},
        {"up and down torn both ways", bits({12, 13}), {}},
        {"up-right with A", bits({0, 12, 15}), {BUTTON_A, BUTTON_UP_RIGHT}},
    };
    for (const PadCase &c : cases) {
        EXPECT_EQ(held_of(c.pressed), c.held) << c.name;
    }
}

TEST(WebKeys, MainKeyboardEqualsAndMinusGetTheirNames) {
    EXPECT_EQ(browser_key(static_cast<SDLKey>(187)), SDLK_EQUALS);
    EXPECT_EQ(browser_key(static_cast<SDLKey>(189)), SDLK_MINUS);
    for (SDLKey key : {SDLK_b, SDLK_y, SDLK_ESCAPE, SDLK_SPACE, SDLK_EQUALS, SDLK_MINUS, SDLK_UP}) {
        EXPECT_EQ(browser_key(key), key) << key;
    }
}

// The four crossing tiles as a game hands them over, from the roads the game sets up.
std::vector<ClickRegion> junction_tiles_of_a_game() {
    GameState game = GameState();
    set_up_roads(game);
    std::vector<ClickRegion> tiles(JUNCTIONS);
    junction_tiles(game, tiles.data());
    return tiles;
}

struct TouchCase {
    std::string name;
    int x;
    int y;
    int button;
};

// Each case's touch on the given regions takes its button (-1: none).
void expect_touches(const ClickRegion *regions, int count, const std::vector<TouchCase> &cases) {
    for (const TouchCase &c : cases) {
        EXPECT_EQ(touch_button(regions, count, c.x, c.y), c.button) << c.name;
    }
}

// The top-left tile's centre is (125.5, 93): the middle of pixel (125, 93) is half a pixel off.
TEST(WebTouch, JunctionWithinTheRadiusOfItsCentre) {
    const std::vector<TouchCase> cases = {
        {"the tile's centre", 125, 93, BUTTON_UP},
        {"the tile's top-left pixel", 110, 80, BUTTON_UP},
        {"the tile's bottom-right pixel", 140, 105, BUTTON_UP},
        {"26.5 px above, off the tile", 125, 66, BUTTON_UP},
        {"27.5 px above: too far", 125, 65, -1},
        {"26 px left", 99, 93, BUTTON_UP},
        {"27 px left and half a pixel down: just too far", 98, 93, -1},
        {"26 px right, off the tile", 151, 93, BUTTON_UP},
        {"up and left on the diagonal, 26.5 px", 106, 74, BUTTON_UP},
        {"up and left on the diagonal, 27.9 px", 105, 73, -1},
        {"halfway down the road to the crossing below: 27.5 px from both", 125, 120, -1},
        {"one pixel nearer the crossing below", 125, 121, BUTTON_DOWN},
        {"one pixel nearer the crossing above", 125, 119, BUTTON_UP},
        {"left of the top-right tile, 26 px from its centre", 169, 93, BUTTON_X},
        {"between the top two, 35 px from both", 160, 93, -1},
        {"right of the top-right tile", 215, 93, BUTTON_X},
        {"below the bottom-right tile", 195, 170, BUTTON_Y},
        {"the middle of the four: far from all", 160, 120, -1},
        {"the screen's corner", 0, 0, -1},
    };
    const std::vector<ClickRegion> tiles = junction_tiles_of_a_game();
    expect_touches(tiles.data(), JUNCTIONS, cases);
}

// The rows' centres are at y 194.5, 211.5 and 228.5, their centre lines from x 16.5 to 303.5.
TEST(WebTouch, RowsTakeTouchesWithinTheirHeightOfTheirCentreLine) {
    const std::vector<TouchCase> cases = {
        {"the timed row's left end, far from its centre", 8, 186, BUTTON_B},
        {"the lives row's right end", 311, 219, BUTTON_Y},
        {"the quit row", 20, 230, BUTTON_SELECT},
        {"just above the timed row, under its centre", 160, 180, BUTTON_B},
        {"above the timed row near its left end", 20, 180, BUTTON_B},
        {"17 px above the timed row's centre", 160, 177, BUTTON_B},
        {"18 px above it: too far", 160, 176, -1},
        {"left of the timed row's end, within its height", 0, 194, BUTTON_B},
        {"below the quit row, at the screen's foot", 160, 239, BUTTON_SELECT},
        {"the menu's top", 160, 40, -1},
    };
    const ClickRegion *rows = NULL;
    int count = menu_rows(&rows);
    expect_touches(rows, count, cases);
    EXPECT_EQ(touch_button(NULL, 0, 125, 93), -1) << "no regions: nothing";
}
} // namespace
