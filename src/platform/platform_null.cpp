// The headless platform driver for tests and benchmarks: a scripted pad, a fake clock that
// moves only when slept on, and no launcher.
#include "platform_null.h"

#include "click_regions.h"
#include "platform.h"

static const int QUEUE_SIZE = 256;

// The driver's own state: the queued pad events and the fake millisecond clock.
static SDL_Event queue[QUEUE_SIZE];
static int queueHead = 0;
static int queueLength = 0;
static Uint32 fakeTicks = 0;

void null_set_ticks(Uint32 ticks) {
    fakeTicks = ticks;
}

void null_push_button(int button, bool down) {
    if (queueLength == QUEUE_SIZE) {
        return;
    }
    SDL_Event &event = queue[(queueHead + queueLength) % QUEUE_SIZE];
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = 0;
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    queueLength++;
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

int poll_event(SDL_Event *event) {
    if (queueLength == 0) {
        return 0;
    }
    *event = queue[queueHead];
    queueHead = (queueHead + 1) % QUEUE_SIZE;
    queueLength--;
    return 1;
}

void forget_input() {
    queueLength = 0;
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

void launch_menu() {}
