// What each platform driver gives the start-up that all of them share (system.cpp).
#ifndef CROSSINGS_DRIVER_H
#define CROSSINGS_DRIVER_H

// Sets the driver's own SDL settings; called before SDL starts.
void set_up_platform();

// Names the window, picks its size on the desktop and turns key repeat off; called just before
// the video mode is set.
void set_up_window(int width, int height);

#endif
