// The headless platform driver for tests and benchmarks: a scripted pad, a fake clock that
// moves only when slept on, and no launcher.
#include "platform_null.h"

#include "button_queue.h"
#include "buttons.h"
#include "click_regions.h"
#include "platform.h"

static const int QUEUE_SIZE = 256;

// A scripted pad event and the time on the fake clock before which it does not come.
struct ScriptedEvent {
    SDL_Event event;
    Uint32 due;
};

// The driver's own state: the scripted pad events, the buttons the pad holds after the events
// taken so far, and the fake millisecond clock.
static ScriptedEvent queue[QUEUE_SIZE];
static int queueHead = 0;
static int queueLength = 0;
static bool held[BUTTON_COUNT];
static Uint32 fakeTicks = 0;

void null_set_ticks(Uint32 ticks) {
    fakeTicks = ticks;
}

void null_push_button_at(Uint32 ticks, int button, bool down) {
    if (queueLength == QUEUE_SIZE) {
        return;
    }
    ScriptedEvent &scripted = queue[(queueHead + queueLength) % QUEUE_SIZE];
    make_button_event(&scripted.event, 0, button, down);
    scripted.due = ticks;
    queueLength++;
}

void null_push_button(int button, bool down) {
    null_push_button_at(0, button, down);
}

void null_click(int x, int y) {
    int button = click_button_at(x, y);
    if (button >= 0) {
        null_push_button(button, true);
        null_push_button(button, false);
    }
}

void set_up_platform() {}

void open_pad() {}

// Takes the event at the head of the script into *event when its time has come, and notes what
// the pad holds after it; returns whether it did.
static bool take_due(SDL_Event *event) {
    if (queueLength == 0 || static_cast<Sint32>(fakeTicks - queue[queueHead].due) < 0) {
        return false;
    }
    *event = queue[queueHead].event;
    queueHead = (queueHead + 1) % QUEUE_SIZE;
    queueLength--;
    if (event->jbutton.button < BUTTON_COUNT) {
        held[event->jbutton.button] = event->type == SDL_JOYBUTTONDOWN;
    }
    return true;
}

int poll_event(SDL_Event *event) {
    return take_due(event) ? 1 : 0;
}

// The events whose time has come are dropped; the buttons held after them come first, as
// presses in index order, then the events still to come.
void forget_input() {
    SDL_Event dropped;
    while (take_due(&dropped)) {
    }
    ScriptedEvent later[QUEUE_SIZE];
    int laterCount = queueLength;
    for (int i = 0; i < laterCount; i++) {
        later[i] = queue[(queueHead + i) % QUEUE_SIZE];
    }
    queueHead = 0;
    queueLength = 0;
    for (int button = 0; button < BUTTON_COUNT; button++) {
        if (held[button]) {
            null_push_button_at(fakeTicks, button, true);
        }
    }
    for (int i = 0; i < laterCount; i++) {
        null_push_button_at(later[i].due, later[i].event.jbutton.button,
                            later[i].event.type == SDL_JOYBUTTONDOWN);
    }
}

void set_click_regions(const ClickRegion *regions, int count) {
    store_click_regions(regions, count);
}

Uint32 get_ticks() {
    return fakeTicks;
}

void sleep_ms(Uint32 ms) {
    fakeTicks += ms;
}

void set_quit_handler(void (*)()) {}

void set_up_window(int, int) {}

void video_mode_refused() {}

void launch_menu() {}
