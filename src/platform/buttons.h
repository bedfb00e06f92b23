// The console pad's button indices, as joystick 0 reports them; no SDL needed to use them.
#pragma once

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
