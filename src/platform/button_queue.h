// A queue of pad button events as the platform drivers hand them to the game, shared by them.
#ifndef CROSSINGS_BUTTON_QUEUE_H
#define CROSSINGS_BUTTON_QUEUE_H

#include <SDL.h>

static const int BUTTON_QUEUE_SIZE = 64;

struct ButtonQueue {
    SDL_Event events[BUTTON_QUEUE_SIZE];
    int head;
    int count;
};

// Fills *event with the press or release of a pad button, as joystick which reports it.
void make_button_event(SDL_Event *event, Uint8 which, int button, bool down);

// Adds a button event at the queue's end; nothing when the queue is full.
void queue_button(ButtonQueue &queue, Uint8 which, int button, bool down);

// Takes the event at the queue's head into *event; false when the queue is empty.
bool take_button(ButtonQueue &queue, SDL_Event *event);

void clear_buttons(ButtonQueue &queue);

#endif
