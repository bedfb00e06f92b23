// The console's pad, the clock and the launcher, as the rest of the program sees them.
#pragma once

#include <SDL.h>

// Button indices of joystick 0, as the console's pad reports them.
constexpr int BUTTON_UP = 0;
constexpr int BUTTON_UP_LEFT = 1;
constexpr int BUTTON_LEFT = 2;
constexpr int BUTTON_DOWN_LEFT = 3;
constexpr int BUTTON_DOWN = 4;
constexpr int BUTTON_DOWN_RIGHT = 5;
constexpr int BUTTON_RIGHT = 6;
constexpr int BUTTON_UP_RIGHT = 7;
constexpr int BUTTON_START = 8;
constexpr int BUTTON_SELECT = 9;
constexpr int BUTTON_L = 10;
constexpr int BUTTON_R = 11;
constexpr int BUTTON_A = 12;
constexpr int BUTTON_B = 13;
constexpr int BUTTON_X = 14;
constexpr int BUTTON_Y = 15;
constexpr int BUTTON_VOLUME_UP = 16;
constexpr int BUTTON_VOLUME_DOWN = 17;
constexpr int BUTTON_STICK = 18;
constexpr int BUTTON_COUNT = 19;

// Takes the next event, like SDL_PollEvent, with desktop keys and a gamepad's hat turned into
// joystick button events. Returns 1 when *event was filled, 0 when the queue is empty.
// SDL's quit event runs the quit handler, which does not return.
int poll_event(SDL_Event *event);

// Milliseconds since start-up, wrapping at 32 bits.
Uint32 get_ticks();
void sleep_ms(Uint32 ms);

// The handler poll_event runs on SDL's quit event (closing the window, Ctrl-C, SIGTERM).
void set_quit_handler(void (*handler)());

// Names the window and turns key repeat off; called just before the video mode is set.
void set_up_window();

// Replaces the process with the console's menu launcher; returns only when that fails.
void launch_menu();
