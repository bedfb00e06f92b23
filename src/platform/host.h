// Everything a host gives the program: the window, the input, the clock, the hand-over to the
// launcher, fullscreen and the fallback where the video mode is refused. Each host is one file
// that fills it in: the desktop (host_desktop.cpp), the console (host_console.cpp), the browser
// (platform_web.cpp) and the headless host of the tests and benchmarks (platform_null.cpp); the
// build takes one. Each host also fills in the two notes of the screen's sprite calls that the
// presentation services make (sprite_drawn and sprite_released, in src/media/screen.h). The desktop
// and the console also share SDL's own input, clock and hand-over (platform_sdl.cpp), and the
// browser shares their event switch (sdl_events.cpp).
#ifndef CROSSINGS_HOST_H
#define CROSSINGS_HOST_H

// The input, the clock and the launcher that the program calls: open_pad, poll_event,
// forget_input, set_click_regions, set_pausable, get_ticks, sleep_ms and run_console_launcher.
#include "platform.h"

#include <SDL.h>

// Sets the host's own settings for SDL; called by start_system before SDL starts.
void set_up_host();

// Names the window, picks its size on the desktop and turns key repeat off; called by
// open_video_mode just before the video mode is set.
void set_up_window(int width, int height);

// Called by open_video_mode when the mode is refused. Where the crossings command put the game
// on sdl12-compat by its own choice (CROSSINGS_CLASSIC_SDL_FALLBACK names the folder it put on
// the library path), the desktop starts the game again on classic SDL in place of this process
// and does not return; every other host returns at once.
void video_mode_refused();

// Called by open_video_mode once the mode is set. Where the window is the whole screen, as SDL 2
// makes every window on the handhelds' KMS/DRM, the desktop shows the picture at the largest
// whole scale that fits, centred in black, as in fullscreen; every other host does nothing.
void video_mode_opened();

// The rest is the SDL hosts' own (the desktop, the console and the browser), which the event
// switch and the pad call.

// Turns fullscreen on or off, on F11 or Alt+Enter. Fullscreen shows the picture at the largest
// whole scale that fits the screen, in black borders: on sdl12-compat through SDL 2's integer
// scaling of the window's renderer; classic SDL and the console keep it at 1x, centred; the
// browser shows the page's canvas fullscreen.
void toggle_fullscreen();

// Whether the mouse pointer may show while the mouse moves.
bool pointer_follows_mouse();

// The desktop's and the console's pad as joystick 0: opens it, or returns null when there is
// none.
SDL_Joystick *open_joystick();

// Whether pads have been plugged in or out since joystick 0 was last opened. Only the desktop on
// sdl12-compat can tell: classic SDL 1.2 and the console see the pads of start-up only.
bool pads_changed();

// Starts SDL's joystick subsystem again, so that it sees the pads there are now, and opens
// joystick 0 with the same layout rules as open_joystick; null when there is none.
SDL_Joystick *reopen_joystick();

// Whether the opened joystick's buttons come in SDL 2's game-controller order (A, B, X, Y, Back,
// Guide, Start, the stick presses, the shoulders, then the d-pad) rather than as the pad numbers
// them.
bool joystick_has_controller_layout();

// Called as input is read: on sdl12-compat, where the scale is the desktop's own choice, a window
// whose X screen changed size (RandR) is sized again at the largest whole scale that fits, as at
// start-up. Every other host does nothing.
void follow_screen_size();

// Desktop only: the largest whole scale at which a width x height window, with room for its
// frame and the desktop's panels, fits a desktop of the given size; at least 1, at most 5.
int window_scale(int width, int height, int desktopWidth, int desktopHeight);

#endif
