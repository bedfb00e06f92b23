// A queue of pad button events as the platform drivers hand them to the game.
#include "button_queue.h"

// Builds SDL joystick button events and hands them on, oldest first, through a fixed ring. The
// ring stores its oldest slot, head, and a count; the next free slot is worked out from both.
void make_button_event(SDL_Event *event, Uint8 which, int button, bool down) {
    event->type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event->jbutton.type = event->type;
    event->jbutton.which = which;
    event->jbutton.button = static_cast<Uint8>(button);
    event->jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
}

void queue_button(ButtonQueue &queue, Uint8 which, int button, bool down) {
    if (queue.count == BUTTON_QUEUE_SIZE) {
        return;
    }
    // Wraps past the end: with head 62 and count 3 the event goes to slot 65 % 64 = 1.
    make_button_event(&queue.events[(queue.head + queue.count) % BUTTON_QUEUE_SIZE], which, button,
                      down);
    queue.count++;
}

bool take_button(ButtonQueue &queue, SDL_Event *event) {
    if (queue.count == 0) {
        return false;
    }
    *event = queue.events[queue.head];
    queue.head = (queue.head + 1) % BUTTON_QUEUE_SIZE;
    queue.count--;
    return true;
}

void clear_buttons(ButtonQueue &queue) {
    queue.count = 0;
}
