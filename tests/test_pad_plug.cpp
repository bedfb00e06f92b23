// Gamepads that go and come back while the game runs (label robust): a virtual SDL 2 joystick
// unplugged with buttons held and plugged in again, read through sdl12-compat as the game reads
// joystick 0 (see virtual_pad.h), with keys and clicks working throughout.
#include "virtual_pad.h"

#include <vector>

namespace {

void push_key(SDLKey key, bool down) {
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void push_click(int x, int y) {
    SDL_Event event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.type = event.type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

// Keys and clicks act as ever, whatever the pads do.
void expect_keys_and_clicks_work() {
    push_key(SDLK_y, true);
    push_key(SDLK_y, false);
    std::vector<Seen> pressed = {down(BUTTON_Y), up(BUTTON_Y)};
    EXPECT_EQ(poll_pad(), pressed) << "keys";
    const ClickRegion everywhere = {0, 0, 320, 240, BUTTON_X};
    set_click_regions(&everywhere, 1);
    poll_pad();
    push_click(100, 100);
    std::vector<Seen> clicked = {down(BUTTON_X), up(BUTTON_X)};
    EXPECT_EQ(poll_pad(), clicked) << "clicks";
}

// A pad unplugged while B and the d-pad are held leaves nothing pressed, and is read again,
// with the same mapping, when plugged in again.
TEST_F(Pad, PadPluggedOutAndInAgainIsReadAgain) {
    attach(XBOX_LIKE_BUTTONS, 1, XBOX_LIKE_MAPPING);
    start_game_sdl();
    sdl2.setButton(joystick, 1, 1);
    sdl2.setHat(joystick, 0, SDL_HAT_UP);
    std::vector<Seen> held = {down(BUTTON_B), down(BUTTON_UP)};
    EXPECT_EQ(poll_pad(), held);
    detach();
    for (const Seen &seen : poll_pad()) {
        EXPECT_EQ(seen.type, INPUT_RELEASE) << "pressed as the pad went: " << seen;
    }
    forget_input();
    EXPECT_EQ(poll_pad(), std::vector<Seen>{}) << "held after the pad went";
    expect_keys_and_clicks_work();
    attach(XBOX_LIKE_BUTTONS, 1, XBOX_LIKE_MAPPING);
    expect_buttons_by_name();
    EXPECT_TRUE(controllers_started()) << "after the pads were opened afresh";
    detach();
    attach(XBOX_LIKE_BUTTONS, 1, XBOX_LIKE_MAPPING);
    expect_buttons_by_name();
    expect_keys_and_clicks_work();
}

} // namespace
