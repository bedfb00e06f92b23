// The desktop's stand-ins for the console's pad: keys, a gamepad's buttons and its hat as button
// indices, and the keys that toggle fullscreen.
#ifndef CROSSINGS_KEYMAP_H
#define CROSSINGS_KEYMAP_H

#include <SDL.h>

// The pad button a desktop key stands for, or -1 for a key without one.
int key_to_button(SDLKey key);

// Sets held[button] for every pad button whose key is down in SDL's key state array.
void mark_held_keys(const Uint8 *keys, bool *held);

// Whether a key, with the modifiers held with it, toggles fullscreen (F11, Alt+Enter).
bool is_fullscreen_key(SDLKey key, SDLMod modifiers);

// The stick position a gamepad hat value stands for, or -1 when centred or torn both ways.
int hat_to_button(Uint8 hat);

// The pad button that a button of a pad in SDL 2's game-controller order stands for, or -1.
int controller_to_button(int controllerButton);

// The hat direction (SDL_HAT_UP and so on) of a d-pad button in the game-controller order, or 0
// for a button that is not on the d-pad.
Uint8 controller_to_dpad(int controllerButton);

#endif
