// The headless platform driver for tests and benchmarks: a scripted pad, a fake clock that
// moves only when slept on, and no launcher.
#include "platform_null.h"

#include "buttons.h"
#include "click_regions.h"
#include "driver.h"
#include "input_queue.h"
#include "platform.h"

// The driver's own state: the scripted pad's inputs, the buttons the pad holds after the inputs
// taken so far, the fake millisecond clock, and the record of the screen's sprite calls.
static InputQueue script;
static bool held[BUTTON_COUNT];
static Uint32 fakeTicks = 0;
static SpriteCall spriteCalls[SPRITE_CALL_RECORD];
static int spriteCallCount = 0;

void null_set_ticks(Uint32 ticks) {
    fakeTicks = ticks;
}

void null_push_button_at(Uint32 ticks, int button, bool down) {
    queue_input_at(script, ticks, down ? INPUT_PRESS : INPUT_RELEASE, button);
}

void null_push_button(int button, bool down) {
    null_push_button_at(0, button, down);
}

void null_click(int x, int y) {
    queue_click(script, x, y);
}

void set_up_platform() {}

void open_pad() {}

// Takes the input at the head of the script into *input when its time has come, and notes what
// the pad holds after it; returns whether it did.
static bool take_due(Input *input) {
    if (!take_due_input(script, fakeTicks, input)) {
        return false;
    }
    if (input->button >= 0 && input->button < BUTTON_COUNT) {
        held[input->button] = input->kind == INPUT_PRESS;
    }
    return true;
}

int poll_event(Input *input) {
    return take_due(input) ? 1 : 0;
}

// The inputs whose time has come are dropped; the buttons held after them come first, as
// presses in index order, then the inputs still to come.
void forget_input() {
    Input dropped;
    while (take_due(&dropped)) {
    }
    InputQueue later = script;
    queue_held_buttons(script, held);
    for (int i = 0; i < script.count; i++) {
        script.entries[(script.head + i) % INPUT_QUEUE_SIZE].due = fakeTicks;
    }
    for (int i = 0; i < later.count; i++) {
        const QueuedInput &entry = later.entries[(later.head + i) % INPUT_QUEUE_SIZE];
        queue_input_at(script, entry.due, entry.input.kind, entry.input.button);
    }
}

void set_click_regions(const ClickRegion *regions, int count) {
    store_click_regions(regions, count);
}

void set_pausable(bool) {}

Uint32 get_ticks() {
    return fakeTicks;
}

void sleep_ms(Uint32 ms) {
    fakeTicks += ms;
}

static void record_sprite_call(const SDL_Surface *sprite, bool released, int x, int y) {
    if (spriteCallCount < SPRITE_CALL_RECORD) {
        SpriteCall &call = spriteCalls[spriteCallCount];
        call.sprite = sprite;
        call.released = released;
        call.x = x;
        call.y = y;
    }
    spriteCallCount++;
}

void sprite_drawn(const SDL_Surface *sprite, int x, int y) {
    record_sprite_call(sprite, false, x, y);
}

void sprite_released(const SDL_Surface *sprite) {
    record_sprite_call(sprite, true, 0, 0);
}

const SpriteCall *null_sprite_calls(int *count) {
    *count = spriteCallCount;
    return spriteCalls;
}

void null_clear_sprite_calls() {
    spriteCallCount = 0;
}

void set_up_window(int, int) {}

void video_mode_refused() {}

void video_mode_opened() {}

void run_console_launcher() {}
