// The browser's own input as the game's pad buttons: a gamepad in the browser's standard layout,
// the key codes that the browser's SDL passes on without a name of their own, and a finger's
// touch on the screen's click regions. No browser needed to use it.
#ifndef CROSSINGS_WEB_INPUT_H
#define CROSSINGS_WEB_INPUT_H

#include "game_words.h"

#include <SDL.h>
#include <stdint.h>

// Buttons 0 to 16 of the standard layout: A, B, X, Y, the shoulders, the triggers, Back,
// Start, the stick presses, the d-pad (up, down, left, right) and Guide.
static const int STANDARD_BUTTON_COUNT = 17;

// Sets held[button] for every pad button that a standard pad holds, given its pressed buttons
// as bits (1 << index): the same buttons as a pad in SDL 2's game-controller layout on the
// desktop, the d-pad as the stick with its diagonals. Clears the other entries.
void mark_standard_pad(uint32_t pressed, bool *held);

// The desktop's key for a key code of the browser's: the main keyboard's = and - come through
// as the browser numbers them (187 and 189); every other code stays as it is.
SDLKey browser_key(SDLKey key);

// The button of the region that a touch on the screen pixel (x, y) lands on or, off every
// region, of the nearest region within its reach: a row's (one at least four times as wide as
// tall, such as a menu choice) centre line within the row's own height, another region's centre
// within TOUCH_RADIUS; -1 when there is none. Called by the browser's driver for a finger on the picture (a mouse click keeps to the
// regions themselves).
int touch_button(const ClickRegion *regions, int count, int x, int y);

// At most this many of the browser SDL's events wait to be read, as in SDL 1.2's own queue;
// later ones are dropped until the game takes some.
static const int BROWSER_EVENT_LIMIT = 128;

#endif
