// What each platform driver gives the start-up that all of them share (system.cpp).
#ifndef CROSSINGS_DRIVER_H
#define CROSSINGS_DRIVER_H

// Sets the driver's own SDL settings; called before SDL starts.
void set_up_platform();

// Names the window, picks its size on the desktop and turns key repeat off; called just before
// the video mode is set.
void set_up_window(int width, int height);

// Called by open_video_mode when the mode is refused. Where the crossings command put the game
// on sdl12-compat by its own choice (CROSSINGS_CLASSIC_SDL_FALLBACK names the folder it put on
// the library path), it starts the game again on classic SDL in place of this process and does
// not return; everywhere else it returns at once.
void video_mode_refused();

// Called by open_video_mode once the mode is set. Where the window is the whole screen, as SDL 2
// makes every window on the handhelds' KMS/DRM, the picture is shown at the largest whole scale
// that fits, centred in black, as in fullscreen.
void video_mode_opened();

#endif
