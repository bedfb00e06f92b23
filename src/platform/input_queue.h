// The inputs a platform driver has made and not yet handed out, and the making of them from keys,
// clicks and held buttons, shared by the drivers.
#ifndef CROSSINGS_INPUT_QUEUE_H
#define CROSSINGS_INPUT_QUEUE_H

#include "game_words.h"

#include <SDL.h>
#include <stdint.h>

static const int INPUT_QUEUE_SIZE = 256;

// An input and the time before which it does not come (the headless driver's scripted pad; the
// other drivers hand every input out at once).
struct QueuedInput {
    Input input;
    uint32_t due;
};

struct InputQueue {
    QueuedInput entries[INPUT_QUEUE_SIZE];
    int head;
    int count;
};

// Adds an input at the queue's end, due at once or at the given time; nothing when it is full.
void queue_input(InputQueue &queue, InputKind kind, int button);
void queue_input_at(InputQueue &queue, uint32_t due, InputKind kind, int button);

// Takes the input at the queue's head into *input; false when the queue is empty, or (for
// take_due_input) when the head's time has not come by now.
bool take_input(InputQueue &queue, Input *input);
bool take_due_input(InputQueue &queue, uint32_t now, Input *input);

void clear_inputs(InputQueue &queue);

// Queues the press or release of the pad button that a desktop key stands for. Returns true,
// queueing nothing, for a key that toggles fullscreen (F11, Alt+Enter): the driver toggles it on
// the press.
bool queue_key(InputQueue &queue, SDLKey key, SDLMod modifiers, bool down);

// Queues a press of the pad button and at once its release: a click's, or Start's, which the
// drivers press for the player when a running game goes out of sight (a hidden page, a minimised
// window), so that it pauses.
void queue_tap(InputQueue &queue, int button);

// Queues what a left click or a tap at the screen point (x, y) gives: the press and release of
// the button of the click region there, or nothing.
void queue_click(InputQueue &queue, int x, int y);

// Empties the queue, then queues a press, due at once, of every button in held, in index order:
// what the drivers report after forgetting the input nobody read.
void queue_held_buttons(InputQueue &queue, const bool *held);

#endif
