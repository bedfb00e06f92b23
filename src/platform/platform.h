// The platform as the rest of the program sees it: the system's start-up and the video mode, the
// console's pad and the screen's click regions, the clock, the program's end and the launcher.
#ifndef CROSSINGS_PLATFORM_H
#define CROSSINGS_PLATFORM_H

#include "game_words.h"

#include <stdint.h>

// The display surface that open_video_mode hands to the presentation services.
struct SDL_Surface;

// Starts SDL's timer, audio, video and joystick, after the host's own settings. When no video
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

// Tells the platform whether a game runs unpaused, so that a press of Start would pause it: the
// game sets it from its start to its end, except inside the pause. A browser presses Start for
// the player when the page is hidden, the desktop when the window is minimised.
void set_pausable(bool pausable);

// Milliseconds since start-up, wrapping at 32 bits.
uint32_t get_ticks();
void sleep_ms(uint32_t ms);

// Keeps the program's end, which a screen that reads a quit request runs through end_program.
void set_quit_handler(void (*handler)());

// Runs the handler kept by set_quit_handler, which does not return; nothing without one.
void end_program();

// Replaces the process with the console's menu launcher in /usr/gp2x; returns only when that
// fails (at once where /usr/gp2x is missing).
void run_console_launcher();

#endif
