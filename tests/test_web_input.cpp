// The browser driver's part that needs no browser: a gamepad in the browser's standard layout as
// the console's buttons, and the browser's unnamed key codes.
#include "platform.h"
#include "web_input.h"

#include <gtest/gtest.h>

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

} // namespace
