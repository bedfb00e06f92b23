// The headless driver's controls: a fake clock that advances only when slept on.
#ifndef CROSSINGS_PLATFORM_NULL_H
#define CROSSINGS_PLATFORM_NULL_H

#include <stdint.h>

void null_set_ticks(uint32_t ticks);

// Queues a joystick button press or release as the pad would report it, to come next after
// the events queued before it.
void null_push_button(int button, bool down);

// The same, but the event does not come before the fake clock reads ticks: the press or release
// happens then. Events still come in the order they were queued.
void null_push_button_at(uint32_t ticks, int button, bool down);

// Queues what a left click at the screen point (x, y) gives: the press and release of the button
// of the click region there, or nothing.
void null_click(int x, int y);

#endif
