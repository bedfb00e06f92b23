// The game's own words, which the platform and the presentation services use too: the console
// pad's buttons, what the player did, the screen's click regions, the screen, the frame rate and
// the roads' places. No SDL needed to use them.
#ifndef CROSSINGS_GAME_WORDS_H
#define CROSSINGS_GAME_WORDS_H

// The console pad's button indices, as joystick 0 reports them.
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
static const int BUTTON_COUNT = 19;

// What the player did, as every screen reads it: a pad button pressed or let go (a click on a
// screen's place comes as its button), or a request to end the program (closing the window,
// Ctrl-C, SIGTERM).
enum InputKind { INPUT_PRESS, INPUT_RELEASE, INPUT_QUIT };

struct Input {
    InputKind kind;
    // The pad button of a press or a release; -1 for a quit request.
    int button;
};

// The console's screen: 320x240 pixels at 16 bits each.
static const int SCREEN_WIDTH = 320;
static const int SCREEN_HEIGHT = 240;
static const int SCREEN_DEPTH = 16;

// A part of the screen that a left click or a tap turns into a pad button's press and release.
struct ClickRegion {
    int x;
    int y;
    int w;
    int h;
    int button;
};

// At most this many regions are kept; the rest of a longer list is ignored.
static const int MAX_CLICK_REGIONS = 8;

// The game runs at 40 frames a second, 25 ms each.
static const int FRAMES_PER_SECOND = 40;
static const int FRAME_MS = 1000 / FRAMES_PER_SECOND;

// Left and top edges of the two vertical and the two horizontal roads; the junctions' tiles
// have their top-left corners where they cross.
static const int LEFT_ROAD_X = 110;
static const int RIGHT_ROAD_X = 180;
static const int UPPER_ROAD_Y = 80;
static const int LOWER_ROAD_Y = 135;

// How far from a region's centre, in screen pixels, a touch off every region still takes it:
// the largest whole radius at which the circles of the two nearest junctions, one above the
// other, stay apart.
static const int TOUCH_RADIUS = (LOWER_ROAD_Y - UPPER_ROAD_Y - 1) / 2;

#endif
