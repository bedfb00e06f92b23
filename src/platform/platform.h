// The console's pad, the clock and the launcher, as the rest of the program sees them.
#ifndef CROSSINGS_PLATFORM_H
#define CROSSINGS_PLATFORM_H

#include "buttons.h"

#include <SDL.h>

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

// Sets the platform's own SDL settings; called before SDL starts.
void set_up_platform();

// Opens the pad as joystick 0; called once, right after SDL has started.
void open_pad();

// Takes the next event, like SDL_PollEvent, with desktop keys, a gamepad's buttons and hat, and
// clicks on the screen's click regions turned into joystick button events; every other kind of
// event is taken and dropped. Returns 1 when *event was filled, 0 when the queue is empty.
// SDL's quit event runs the quit handler, which does not return.
int poll_event(SDL_Event *event);

// Drops, there and then, every key, button and click that came while nothing read them: the
// next polls report the buttons still held now, as presses, as the console's pad does after a
// wait, and then whatever comes after this call.
void forget_input();

// Hands over the click regions of the screen now showing (count 0: none). Clicks made before
// the hand-over belonged to the screen before and are dropped at once.
void set_click_regions(const ClickRegion *regions, int count);

// Milliseconds since start-up, wrapping at 32 bits.
Uint32 get_ticks();
void sleep_ms(Uint32 ms);

// The handler poll_event runs on SDL's quit event (closing the window, Ctrl-C, SIGTERM).
void set_quit_handler(void (*handler)());

// Names the window, picks its size on the desktop and turns key repeat off; called just before
// the video mode is set.
void set_up_window(int width, int height);

// Called when the video mode is refused, before that is reported. Where the crossings command
// put the game on sdl12-compat by its own choice (CROSSINGS_CLASSIC_SDL_FALLBACK names the folder
// it put on the library path), it starts the game again on classic SDL in place of this process
// and does not return; everywhere else it returns at once.
void video_mode_refused();

// Replaces the process with the console's menu launcher in /usr/gp2x; returns only when that
// fails (at once where /usr/gp2x is missing).
void launch_menu();

#endif
