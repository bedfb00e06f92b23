// The browser host: keys and clicks on the page's canvas through the SDL hosts' event switch,
// touches on the picture and the page's own controls, a gamepad in the browser's standard layout,
// the page's fullscreen and canvas, a clock whose sleeps hand the page back to the browser, the
// pause when the page is hidden, and the page's closing state in place of the console's launcher.
#include "click_regions.h"
#include "host.h"
#include "input_queue.h"
#include "keymap.h"
#include "sdl_events.h"
#include "web_input.h"

#include <stdio.h>

// The host's own state: inputs made and not yet handed out; the buttons the gamepad held at the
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
// The page's monotonic clock in whole milliseconds, and a sleep on it while the browser runs the
// page (without the 4 ms that browsers make of timers set from timers): of kind SLEEP_PLAIN ms
// milliseconds, SLEEP_FRAME until the clock has moved on ms, SLEEP_INPUT until input comes (at
// most limitMs; ms with a gamepad on the page).
uint32_t web_ticks();
void web_sleep(int ms, int kind, int limitMs);
void web_toggle_fullscreen();
void web_show_goodbye();
// Gives the page's canvas the drawing context that the browser's SDL then draws the screen on.
void web_prepare_canvas();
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
// Asks the player on the page whether to quit; a yes comes back as a press of Select.
void web_ask_quit();
}

static const int PAGE_NONE = 0;
static const int PAGE_BUTTON = 1;
static const int PAGE_TOUCH = 2;
static const int SLEEP_PLAIN = 0;
static const int SLEEP_FRAME = 1;
static const int SLEEP_INPUT = 2;
// The menu and the pause look for input this often; the page wakes them when it comes.
static const uint32_t INPUT_POLL_MS = 10;
static const int INPUT_WAIT_LIMIT_MS = 250;

void set_pausable(bool value) {
    pausable = value;
    web_show_pausable(value ? 1 : 0);
}

void set_up_host() {}

// The browser's SDL opens no joystick: the page reads the gamepad (queue_pad_changes).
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

// Queues the press and release of the button that the page's next press stands for, if any (a
// touch that would quit asks the player first); false when the page holds no press.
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
        if (button == BUTTON_SELECT) {
            // A finger's quit is asked once more.
            web_ask_quit();
            button = -1;
        }
    } else if (kind == PAGE_NONE) {
        return false;
    }
    if (button >= 0) {
        queue_tap(pending, button);
    }
    return true;
}

// The browser's SDL passes some keys on by the browser's own codes; they are given the
// desktop's names before the event switch reads them.
static void name_browser_key(SDL_Event &event) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        event.key.keysym.sym = browser_key(static_cast<SDLKey>(event.key.keysym.sym));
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
        name_browser_key(raw);
        translate_event(pending, raw);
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

uint32_t get_ticks() {
    return web_ticks();
}

// A game's sleeps pace its frames; a short sleep outside a game is the menu or the pause waiting
// for a button, which the page ends when one comes rather than waking a hundred times a second
// (unless one already waits here).
void sleep_ms(uint32_t ms) {
    int kind = SLEEP_PLAIN;
    if (pausable) {
        kind = SLEEP_FRAME;
    } else if (ms <= INPUT_POLL_MS && pending.count == 0) {
        kind = SLEEP_INPUT;
    }
    web_sleep(static_cast<int>(ms), kind, INPUT_WAIT_LIMIT_MS);
}

void sprite_drawn(const SDL_Surface *, int, int) {}

void sprite_released(const SDL_Surface *) {}

void set_up_window(int, int) {
    web_prepare_canvas();
    SDL_WM_SetCaption("crossings", "crossings");
}

void video_mode_refused() {}

void video_mode_opened() {}

void toggle_fullscreen() {
    web_toggle_fullscreen();
}

// The pointer over the page's canvas stays as the video mode left it.
bool pointer_follows_mouse() {
    return false;
}

void run_console_launcher() {
    fflush(stdout);
    web_show_goodbye();
}
