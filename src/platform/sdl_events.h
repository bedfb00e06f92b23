// The one event switch of the SDL hosts (the desktop, the console and the browser): SDL's events
// as the game's inputs, with the pad as joystick 0 and the mouse pointer that goes with them.
#ifndef CROSSINGS_SDL_EVENTS_H
#define CROSSINGS_SDL_EVENTS_H

#include "input_queue.h"

#include <SDL.h>

// Queues into queue the inputs that one SDL event stands for: a quit request, a key as its pad
// button (F11 and Alt+Enter toggle fullscreen through the host instead), a pad button, hat or
// d-pad move as the buttons and stick position it gives, a left click on a click region as its
// button's press and release. A mouse move may show the pointer, a key or pad press hides it;
// a window uncovered shows the last frame again; minimising and restoring are noted for
// window_minimised. Every other event queues nothing and is gone.
void translate_event(InputQueue &queue, const SDL_Event &event);

// Reads the pad's buttons in SDL 2's game-controller order (controller true) or as the pad
// numbers them; called whenever joystick 0 is opened.
void set_pad_layout(bool controller);

// Marks held[button] for every pad button that the pad holds now (nothing for a null pad), and
// takes its hat or d-pad as the stick's position.
void mark_held_pad_buttons(SDL_Joystick *pad, bool *held);

// Lets go of the stick's position, queueing its release, when the pad it came from goes.
void release_stick(InputQueue &queue);

// Hides the pointer once the mouse has been still for a while.
void hide_idle_pointer();

// Whether the window is minimised, as SDL last told.
bool window_minimised();

#endif
