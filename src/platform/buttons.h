// The console pad's button indices, as joystick 0 reports them; no SDL needed to use them.
#ifndef CROSSINGS_BUTTONS_H
#define CROSSINGS_BUTTONS_H

// Gives each pad button a fixed index from 0 to 18, the eight directions first, in order round the
// circle from up by way of left.
static const int BUTTON_UP = 0;
static const int BUTTON_UP_LEFT = 1;
static const int BUTTON_LEFT = 2;
static const int BUTTON_DOWN_LEFT = 3;
static const int BUTTON_DOWN = 4;
static const int BUTTON_DOWN_RIGHT = 5;
static const int BUTTON_RIGHT = 6;
static const int BUTTON_UP_RIGHT = 7;
static const int BUTTON_START = 8;
static const int BUTTON_SELECT = 9;
static const int BUTTON_L = 10;
static const int BUTTON_R = 11;
static const int BUTTON_A = 12;
static const int BUTTON_B = 13;
static const int BUTTON_X = 14;
static const int BUTTON_Y = 15;
static const int BUTTON_VOLUME_UP = 16;
static const int BUTTON_VOLUME_DOWN = 17;
static const int BUTTON_STICK = 18;
// One more than the highest index, so an array of this size has a slot for every button.
static const int BUTTON_COUNT = 19;

#endif
