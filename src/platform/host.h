// What the platform driver does differently on the desktop and on the console: SDL's settings,
// the window's size, the gamepad's button order, pads plugged in later and the mouse pointer.
// host_desktop.cpp and host_console.cpp each give one of the two; the build takes one.
#ifndef CROSSINGS_HOST_H
#define CROSSINGS_HOST_H

#include <SDL.h>

// Sets the host's defaults for SDL's own settings; called before SDL starts.
void set_sdl_defaults();

// Picks the window's scale for a screen of width x height; called after SDL has started, before
// the video mode is set.
void set_window_scale(int width, int height);

// Opens joystick 0, or returns null when there is none.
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

// Turns fullscreen on or off for the window of the video mode. Fullscreen shows the picture at
// the largest whole scale that fits the screen, in black borders: on sdl12-compat through SDL 2's
// integer scaling of the window's renderer; classic SDL and the console keep it at 1x, centred.
void toggle_fullscreen();

// Whether the mouse pointer may show while the mouse moves.
bool pointer_follows_mouse();

// Desktop build only: the largest whole scale at which a width x height window, with room for
// its frame and the desktop's panels, fits a desktop of the given size; at least 1, at most 5.
int window_scale(int width, int height, int desktopWidth, int desktopHeight);

#endif
