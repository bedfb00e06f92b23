// The browser's own input as the game's pad buttons: a gamepad in the browser's standard layout,
// and the key codes that the browser's SDL passes on without a name of their own. No browser
// needed to use it.
#ifndef CROSSINGS_WEB_INPUT_H
#define CROSSINGS_WEB_INPUT_H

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

#endif
