// The console's pad, the system's start-up, the clock and the launcher, as the rest of the program
// sees them.
#ifndef CROSSINGS_PLATFORM_H
#define CROSSINGS_PLATFORM_H

#include "buttons.h"

#include <SDL.h>

// What the player did, as every screen reads it: a pad button pressed or let go (a click on a
// screen's place comes as its button), or a request to end the program (closing the window,
// Ctrl-C, SIGTERM).
enum InputKind { INPUT_PRESS, INPUT_RELEASE, INPUT_QUIT };

struct Input {
    InputKind kind;
    // The pad button of a press or a release; -1 for a quit request.
    int button;
};

// A part of the 320x240 screen that a left click or a tap turns into a pad button's press and
// release.
struct ClickRegion {
    int x;
    int y;
    int w;
    int h;
    int button;
};

// At most this many regions are kept; the rest of a longer list is ignored.
static const int MAX_CLICK_REGIONS = 8;

// Starts SDL's timer, audio, video and joystick, after the driver's own settings. When no video
// driver is named in SDL_VIDEODRIVER, a driver that SDL falls back on for want of a display (its
// text-mode ones, SDL 2's offscreen one under sdl12-compat) counts as no display. Returns 0, or
// -1 when SDL does not start (without a sound device, it starts without audio).
int start_system();

// Opens the pad as joystick 0; called once, right after SDL has started.
void open_pad();

// Names the window, picks its size on the desktop, turns key repeat off and sets the 16-bit,
// double-buffered video mode of width x height; the mouse cursor is hidden. Returns the display
// surface, or null when the mode is refused.
SDL_Surface *open_video_mode(int width, int height, int depth);

// Shuts SDL down, which also closes the video mode and the joystick.
void stop_system();

// Takes the next input: desktop keys, a gamepad's buttons and hat, and clicks on the screen's
// click regions as pad buttons, and SDL's quit event as a quit request; every other kind of event
// is taken and dropped. Returns 1 when *input was filled, 0 when nothing is pending.
int poll_event(Input *input);

// Drops, there and then, every key, button and click that came while nothing read them: the
// next polls report the buttons still held now, as presses, as the console's pad does after a
// wait, and then whatever comes after this call.
void forget_input();

// Hands over the click regions of the screen now showing (count 0: none). Clicks made before
// the hand-over belonged to the screen before and are dropped at once.
void set_click_regions(const ClickRegion *regions, int count);

// Tells the driver whether a game runs unpaused, so that a press of Start would pause it: the game
// sets it from its start to its end, except inside the pause. A browser presses Start for the
// player when the page is hidden, the desktop when the window is minimised.
void set_pausable(bool pausable);

// Tell the driver of each sprite the screen draws, with its top-left corner at (x, y), and of
// each one it releases. The headless driver keeps a record of them for the tests, which see what
// a frame draws outside the screen too; the others do nothing.
void sprite_drawn(const SDL_Surface *sprite, int x, int y);
void sprite_released(const SDL_Surface *sprite);

// Milliseconds since start-up, wrapping at 32 bits.
Uint32 get_ticks();
void sleep_ms(Uint32 ms);

// Keeps the program's end, which a screen that reads a quit request runs through end_program.
void set_quit_handler(void (*handler)());

// Runs the handler kept by set_quit_handler, which does not return; nothing without one.
void end_program();

// Replaces the process with the console's menu launcher in /usr/gp2x; returns only when that
// fails (at once where /usr/gp2x is missing).
void run_console_launcher();

#endif
