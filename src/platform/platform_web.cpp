// The browser's platform driver: keys and clicks on the page's canvas, touches on the picture and
// the page's own controls, a gamepad in the browser's standard layout, the page's fullscreen, a
// clock whose sleeps hand the page back to the browser, the pause when the page is hidden, and
// the page's closing state in place of the console's launcher.
#include "click_regions.h"
#include "driver.h"
#include "input_queue.h"
#include "keymap.h"
#include "platform.h"
#include "web_input.h"

#include <stdio.h>

// The driver's own state: inputs made and not yet handed out; the buttons the gamepad held at the
// last look; whether Start would pause now.
static InputQueue pending;
static bool padHeld[BUTTON_COUNT] = {false};
static bool pausable = false;

// The page's side, in dist/web/library_crossings.js.
extern "C" {
// The pressed buttons of the first gamepad in the browser's standard layout, as bits; 0 without
// one.
int web_pad_pressed();
int web_page_hidden();
// The page's monotonic clock in whole milliseconds, and a sleep of ms milliseconds on it while
// the browser runs the page (without the 4 ms that browsers make of timers set from timers).
Uint32 web_ticks();
void web_sleep(int ms);
void web_toggle_fullscreen();
void web_show_goodbye();
// The next press that the page made itself, oldest first: PAGE_BUTTON with the pad button in *x
// (its touch controls), PAGE_TOUCH with the screen pixel in *x and *y (a finger on the picture),
// or PAGE_NONE.
int web_take_press(int *x, int *y);
// Drops the page's presses not yet taken: only the touches, or the controls' presses too.
void web_forget_presses(int touchesOnly);
// Drops the browser SDL's waiting events beyond the first limit.
void web_limit_events(int limit);
// Tells the page whether a game runs unpaused, for its pause display and controls.
void web_show_pausable(int pausable);
}

static const int PAGE_NONE = 0;
static const int PAGE_BUTTON = 1;
static const int PAGE_TOUCH = 2;

void set_pausable(bool value) {
    pausable = value;
    web_show_pausable(value ? 1 : 0);
}

void set_up_platform() {}

void open_pad() {}

// Queues what the gamepad changed since the last look: releases first, then presses, so that
// the stick moving from one position to the next lets go of the old one before the new.
static void queue_pad_changes() {
    bool held[BUTTON_COUNT];
    mark_standard_pad(static_cast<uint32_t>(web_pad_pressed()), held);
    for (int button = 0; button < BUTTON_COUNT; button++) {
        if (padHeld[button] && !held[button]) {
            queue_input(pending, INPUT_RELEASE, button);
        }
    }
    for (int button = 0; button < BUTTON_COUNT; button++) {
        if (!padHeld[button] && held[button]) {
            queue_input(pending, INPUT_PRESS, button);
        }
        padHeld[button] = held[button];
    }
}

// A key as the desktop's pad button; F11 and Alt+Enter turn the page's fullscreen on or off.
static void translate_key(const SDL_Event &event) {
    bool down = event.type == SDL_KEYDOWN;
    SDLKey key = browser_key(static_cast<SDLKey>(event.key.keysym.sym));
    if (queue_key(pending, key, static_cast<SDLMod>(event.key.keysym.mod), down) && down) {
        web_toggle_fullscreen();
    }
}

// Queues the press and release of the button that the page's next press stands for, if any;
// false when the page holds no press.
static bool translate_page_press() {
    int x = 0;
    int y = 0;
    int kind = web_take_press(&x, &y);
    int button = -1;
    if (kind == PAGE_BUTTON && x >= 0 && x < BUTTON_COUNT) {
        button = x;
    } else if (kind == PAGE_TOUCH) {
        const ClickRegion *regions = NULL;
        int count = kept_click_regions(&regions);
        button = touch_button(regions, count, x, y);
    } else if (kind == PAGE_NONE) {
        return false;
    }
    if (button >= 0) {
        queue_tap(pending, button);
    }
    return true;
}

// Queues the pad buttons that one event of the browser's SDL stands for; the game sees no
// other event.
static void translate_event(const SDL_Event &event) {
    switch (event.type) {
    case SDL_QUIT:
        queue_input(pending, INPUT_QUIT, -1);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translate_key(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // A left click on a click region: the press of its button, then its release.
        if (event.button.button == SDL_BUTTON_LEFT) {
            queue_click(pending, event.button.x, event.button.y);
        }
        break;
    default:
        break;
    }
}

int poll_event(Input *input) {
    if (pausable && web_page_hidden()) {
        // Hidden while a game runs: Start, as the player would press it, and the game pauses.
        pausable = false;
        queue_tap(pending, BUTTON_START);
    }
    queue_pad_changes();
    while (pending.count == 0 && translate_page_press()) {
    }
    // The browser queues its events as they come; like SDL 1.2, the driver keeps only the
    // oldest that fit SDL's queue.
    web_limit_events(BROWSER_EVENT_LIMIT);
    SDL_Event raw;
    while (pending.count == 0 && SDL_PollEvent(&raw)) {
        translate_event(raw);
    }
    return take_input(pending, input) ? 1 : 0;
}

// Drops the input that nothing read and queues a press of every button held now, in index order.
void forget_input() {
    web_forget_presses(0);
    SDL_PumpEvents();
    SDL_Event dropped;
    while (SDL_PollEvent(&dropped)) {
    }
    bool held[BUTTON_COUNT] = {false};
    mark_held_keys(SDL_GetKeyboardState(NULL), held);
    mark_standard_pad(static_cast<uint32_t>(web_pad_pressed()), padHeld);
    for (int button = 0; button < BUTTON_COUNT; button++) {
        held[button] = held[button] || padHeld[button];
    }
    queue_held_buttons(pending, held);
}

void set_click_regions(const ClickRegion *regions, int count) {
    store_click_regions(regions, count);
    web_forget_presses(1);
    SDL_Event dropped;
    while (SDL_PeepEvents(&dropped, 1, SDL_GETEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP) == 1) {
    }
}

Uint32 get_ticks() {
    return web_ticks();
}

void sleep_ms(Uint32 ms) {
    web_sleep(static_cast<int>(ms));
}

void sprite_drawn(const SDL_Surface *, int, int) {}

void sprite_released(const SDL_Surface *) {}

void set_up_window(int, int) {
    SDL_WM_SetCaption("crossings", "crossings");
}

void video_mode_refused() {}

void video_mode_opened() {}

void run_console_launcher() {
    fflush(stdout);
    web_show_goodbye();
}
