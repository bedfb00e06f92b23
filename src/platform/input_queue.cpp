// The inputs a platform driver has made and not yet handed out, and the making of them from keys,
// clicks and held buttons, shared by the drivers; and the program's end, which every screen runs
// on a quit request.
#include "input_queue.h"

#include "click_regions.h"
#include "keymap.h"
#include "platform.h"

// The drivers' shared state: the program's end, kept by set_quit_handler.
static void (*quitHandler)() = NULL;

void queue_input_at(InputQueue &queue, uint32_t due, InputKind kind, int button) {
    if (queue.count == INPUT_QUEUE_SIZE) {
        return;
    }
    QueuedInput &entry = queue.entries[(queue.head + queue.count) % INPUT_QUEUE_SIZE];
    entry.input.kind = kind;
    entry.input.button = button;
    entry.due = due;
    queue.count++;
}

void queue_input(InputQueue &queue, InputKind kind, int button) {
    queue_input_at(queue, 0, kind, button);
}

bool take_input(InputQueue &queue, Input *input) {
    if (queue.count == 0) {
        return false;
    }
    *input = queue.entries[queue.head].input;
    queue.head = (queue.head + 1) % INPUT_QUEUE_SIZE;
    queue.count--;
    return true;
}

bool take_due_input(InputQueue &queue, uint32_t now, Input *input) {
    if (queue.count == 0 || static_cast<int32_t>(now - queue.entries[queue.head].due) < 0) {
        return false;
    }
    return take_input(queue, input);
}

void clear_inputs(InputQueue &queue) {
    queue.count = 0;
}

bool queue_key(InputQueue &queue, SDLKey key, SDLMod modifiers, bool down) {
    if (is_fullscreen_key(key, modifiers)) {
        return true;
    }
    int button = key_to_button(key);
    if (button >= 0) {
        queue_input(queue, down ? INPUT_PRESS : INPUT_RELEASE, button);
    }
    return false;
}

void queue_tap(InputQueue &queue, int button) {
    queue_input(queue, INPUT_PRESS, button);
    queue_input(queue, INPUT_RELEASE, button);
}

void queue_click(InputQueue &queue, int x, int y) {
    int button = click_button_at(x, y);
    if (button >= 0) {
        queue_tap(queue, button);
    }
}

void queue_held_buttons(InputQueue &queue, const bool *held) {
    clear_inputs(queue);
    for (int button = 0; button < BUTTON_COUNT; button++) {
        if (held[button]) {
            queue_input(queue, INPUT_PRESS, button);
        }
    }
}

void set_quit_handler(void (*handler)()) {
    quitHandler = handler;
}

void end_program() {
    if (quitHandler != NULL) {
        quitHandler();
    }
}
