// What the desktop and the console share on SDL itself: keyboard, gamepad and clicks as pad
// buttons through the event switch, the pause when the window is minimised, SDL's clock, and the
// hand-over to the console's menu launcher.
#include "click_regions.h"
#include "host.h"
#include "input_queue.h"
#include "keymap.h"
#include "sdl_events.h"

#include <signal.h>
#include <stdio.h>
#include <unistd.h>

static const int DROP_BATCH = 16;

// Everything the player does with keys, mouse and pad.
static const Uint32 INPUT_EVENTS =
    SDL_KEYDOWNMASK | SDL_KEYUPMASK | SDL_MOUSEMOTIONMASK | SDL_MOUSEBUTTONDOWNMASK |
    SDL_MOUSEBUTTONUPMASK | SDL_JOYAXISMOTIONMASK | SDL_JOYBALLMOTIONMASK | SDL_JOYHATMOTIONMASK |
    SDL_JOYBUTTONDOWNMASK | SDL_JOYBUTTONUPMASK;
static const Uint32 CLICK_EVENTS = SDL_MOUSEBUTTONDOWNMASK | SDL_MOUSEBUTTONUPMASK;

// The driver's own state: the pad; inputs made and not yet handed out; and whether a game runs
// unpaused.
static SDL_Joystick *pad = NULL;
static InputQueue pending;
static bool pausable = false;

// Takes the pad as joystick 0. Its analog sticks and balls are read by no screen: SDL does not
// even queue their moves, so a jittery stick can never fill the queue and crowd out a press.
static void use_pad(SDL_Joystick *joystick) {
    pad = joystick;
    set_pad_layout(pad != NULL && joystick_has_controller_layout());
    SDL_EventState(SDL_JOYAXISMOTION, SDL_IGNORE);
    SDL_EventState(SDL_JOYBALLMOTION, SDL_IGNORE);
}

void open_pad() {
    use_pad(open_joystick());
}

// Takes the events of the given kinds out of SDL's queue, after fetching what the system has.
static void drop_events(Uint32 kinds) {
    SDL_PumpEvents();
    SDL_Event dropped[DROP_BATCH];
    while (SDL_PeepEvents(dropped, DROP_BATCH, SDL_GETEVENT, kinds) > 0) {
    }
}

// Opens joystick 0 afresh when pads were plugged in or out, so that a pad plugged in later, or
// again, is read with the same mapping. The stick lets go of what the old pad held, so nothing
// stays pressed when a pad goes away.
static void follow_pad_changes() {
    if (!pads_changed()) {
        return;
    }
    use_pad(reopen_joystick());
    release_stick(pending);
}

// A running game whose window is minimised pauses, as a press of Start pauses it; the window
// coming back leaves it paused until Start.
static void pause_when_iconified() {
    if (pausable && window_minimised()) {
        pausable = false;
        queue_tap(pending, BUTTON_START);
    }
}

int poll_event(Input *input) {
    follow_pad_changes();
    follow_screen_size();
    hide_idle_pointer();
    pause_when_iconified();
    SDL_Event event;
    while (pending.count == 0 && SDL_PollEvent(&event)) {
        translate_event(pending, event);
    }
    return take_input(pending, input) ? 1 : 0;
}

// Drops the input that nothing read and queues a press of every button held now, in index order.
void forget_input() {
    drop_events(INPUT_EVENTS);
    bool held[BUTTON_COUNT] = {false};
    mark_held_keys(SDL_GetKeyState(NULL), held);
    mark_held_pad_buttons(pad, held);
    queue_held_buttons(pending, held);
}

void set_click_regions(const ClickRegion *regions, int count) {
    store_click_regions(regions, count);
    drop_events(CLICK_EVENTS);
}

uint32_t get_ticks() {
    return SDL_GetTicks();
}

void sleep_ms(uint32_t ms) {
    SDL_Delay(ms);
}

void set_pausable(bool value) {
    pausable = value;
}

void sprite_drawn(const SDL_Surface *, int, int) {}

void sprite_released(const SDL_Surface *) {}

void run_console_launcher() {
    fflush(stdout);
    // Only where the console's launcher lives: without that directory there is nothing to hand
    // over to, and a file of the launcher's name wherever the game was started must not run.
    if (chdir("/usr/gp2x") != 0) {
        return;
    }
    // The launcher starts with SIGPIPE as programs expect it, not ignored as in the game.
    signal(SIGPIPE, SIG_DFL);
    execl("./gp2xmenu", "./gp2xmenu", static_cast<char *>(NULL));
}
