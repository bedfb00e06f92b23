// A whole gamepad through the game's start-up and poll: a virtual SDL 2 joystick read through
// sdl12-compat as the game reads joystick 0 (see virtual_pad.h), there from the start or plugged
// in while the game runs.
#include "virtual_pad.h"

#include <string>
#include <vector>

namespace {

// When the pad comes: before the game starts SDL, or once it runs.
struct Arrival {
    const char *name;
    bool beforeStartUp;
};

class PadArrival : public Pad, public ::testing::WithParamInterface<Arrival> {
  protected:
    // Attaches the pad and starts the game's SDL, in the order of the case.
    void attach_and_start(int buttons, int hats, const char *mapping) {
        if (GetParam().beforeStartUp) {
            attach(buttons, hats, mapping);
            start_game_sdl();
        } else {
            start_game_sdl();
            attach(buttons, hats, mapping);
        }
    }
};

TEST_P(PadArrival, ControllerButtonsActAsTheConsoleButtonsOfTheirName) {
    attach_and_start(XBOX_LIKE_BUTTONS, 1, XBOX_LIKE_MAPPING);
    poll_pad();
    EXPECT_TRUE(controllers_started());
    expect_buttons_by_name();
}

// A pad with the console's 19 buttons, which SDL 2 knows as no game controller, still opens and
// passes its buttons through as they come, and its hat acts as the stick.
TEST_P(PadArrival, NineteenButtonPadPassesThroughUnchanged) {
    attach_and_start(BUTTON_COUNT, 1, nullptr);
    expect_buttons_as_they_come(BUTTON_COUNT);
    sdl2.setHat(joystick, 0, SDL_HAT_RIGHTDOWN);
    EXPECT_EQ(poll_pad(), std::vector<Seen>{down(BUTTON_DOWN_RIGHT)});
}

INSTANTIATE_TEST_SUITE_P(Pad, PadArrival,
                         ::testing::Values(Arrival{"at_start_up", true},
                                           Arrival{"plugged_in_later", false}),
                         [](const ::testing::TestParamInfo<Arrival> &info) {
                             return std::string(info.param.name);
                         });

struct HatCase {
    Uint8 hat;
    std::vector<Seen> seen;
};

// The d-pad is the stick, diagonals included; a move that changes two or three directions at
// once presses no position on the way.
TEST_F(Pad, DpadIsTheStickWithItsDiagonals) {
    attach(XBOX_LIKE_BUTTONS, 1, XBOX_LIKE_MAPPING);
    start_game_sdl();
    const HatCase moves[] = {
        {SDL_HAT_UP, {down(0)}},
        {SDL_HAT_LEFTUP, {up(0), down(1)}},
        {SDL_HAT_LEFT, {up(1), down(2)}},
        {SDL_HAT_LEFTDOWN, {up(2), down(3)}},
        {SDL_HAT_DOWN, {up(3), down(4)}},
        {SDL_HAT_RIGHTDOWN, {up(4), down(5)}},
        {SDL_HAT_RIGHT, {up(5), down(6)}},
        {SDL_HAT_RIGHTUP, {up(6), down(7)}},
        {SDL_HAT_CENTERED, {up(7)}},
        {SDL_HAT_LEFTDOWN, {down(3)}},
        {SDL_HAT_RIGHTUP, {up(3), down(7)}},
        {SDL_HAT_LEFTDOWN, {up(7), down(3)}},
        {SDL_HAT_CENTERED, {up(3)}},
    };
    for (const HatCase &move : moves) {
        sdl2.setHat(joystick, 0, move.hat);
        EXPECT_EQ(poll_pad(), move.seen) << "hat " << int(move.hat);
    }
}

// After a wait in which nothing was read, the buttons still held come as presses, in index order.
TEST_F(Pad, ButtonsHeldAfterForgottenInputComeAsPresses) {
    attach(XBOX_LIKE_BUTTONS, 1, XBOX_LIKE_MAPPING);
    start_game_sdl();
    sdl2.setButton(joystick, 3, 1);
    sdl2.setButton(joystick, 0, 1);
    sdl2.setButton(joystick, 0, 0);
    sdl2.setHat(joystick, 0, SDL_HAT_LEFT);
    SDL_Delay(20);
    forget_input();
    std::vector<Seen> held = {down(2), down(BUTTON_Y)};
    EXPECT_EQ(poll_pad(), held);
    sdl2.setHat(joystick, 0, SDL_HAT_CENTERED);
    std::vector<Seen> released = {up(2)};
    EXPECT_EQ(poll_pad(), released);
}

// A jittery analog stick, read by no screen, moving at every one of a thousand polls of SDL's
// queue while nothing takes from it, leaves room there for the press that comes after.
TEST_F(Pad, AnalogStickJitterNeverFillsTheQueue) {
    attach(XBOX_LIKE_BUTTONS, 1, XBOX_LIKE_MAPPING);
    start_game_sdl();
    for (int move = 0; move < 1000; move++) {
        sdl2.setAxis(joystick, move % 2, (move / 2) % 2 != 0 ? 9000 : -9000);
        SDL_PumpEvents();
    }
    sdl2.setButton(joystick, 7, 1);
    EXPECT_EQ(poll_pad(), std::vector<Seen>{down(BUTTON_START)});
}

// The player's own choice of layout wins: without it the pad's buttons come as they are.
TEST_F(Pad, PlayersLayoutChoiceWins) {
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "0", 1);
    attach(XBOX_LIKE_BUTTONS, 1, XBOX_LIKE_MAPPING);
    start_game_sdl();
    expect_buttons_as_they_come(XBOX_LIKE_BUTTONS);
}

} // namespace
