// The headless driver's controls: a fake clock that advances only when slept on.
#ifndef CROSSINGS_PLATFORM_NULL_H
#define CROSSINGS_PLATFORM_NULL_H

#include <SDL.h>

void null_set_ticks(Uint32 ticks);

// Queues a joystick button press or release as the pad would report it, to come next after
// the events queued before it.
void null_push_button(int button, bool down);

// The same, but the event does not come before the fake clock reads ticks: the press or release
// happens then. Events still come in the order they were queued.
void null_push_button_at(Uint32 ticks, int button, bool down);

// Queues what a left click at the screen point (x, y) gives: the press and release of the button
// of the click region there, or nothing.
void null_click(int x, int y);

// A call of the screen's that the driver saw: a sprite drawn with its top-left corner at (x, y),
// or released.
struct SpriteCall {
    const SDL_Surface *sprite;
    bool released;
    int x;
    int y;
};

// The record keeps this many calls; more than a frame, a menu or a teardown makes.
static const int SPRITE_CALL_RECORD = 256;

// The calls made since the record was last cleared, the oldest first; *count says how many were
// made, of which only the first SPRITE_CALL_RECORD are kept.
const SpriteCall *null_sprite_calls(int *count);
void null_clear_sprite_calls();

#endif
