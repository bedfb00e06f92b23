// The desktop and console platform driver: keyboard, gamepad and clicks as pad buttons, the mouse
// pointer, fullscreen, SDL's clock, and the hand-over to the console's menu launcher.
#include "click_regions.h"
#include "driver.h"
#include "host.h"
#include "input_queue.h"
#include "keymap.h"
#include "platform.h"

#include <signal.h>
#include <stdio.h>
#include <unistd.h>

static const int DROP_BATCH = 16;
static const Uint32 POINTER_IDLE_MS = 2000;

// Everything the player does with keys, mouse and pad.
static const Uint32 INPUT_EVENTS =
    SDL_KEYDOWNMASK | SDL_KEYUPMASK | SDL_MOUSEMOTIONMASK | SDL_MOUSEBUTTONDOWNMASK |
    SDL_MOUSEBUTTONUPMASK | SDL_JOYAXISMOTIONMASK | SDL_JOYBALLMOTIONMASK | SDL_JOYHATMOTIONMASK |
    SDL_JOYBUTTONDOWNMASK | SDL_JOYBUTTONUPMASK;
static const Uint32 CLICK_EVENTS = SDL_MOUSEBUTTONDOWNMASK | SDL_MOUSEBUTTONUPMASK;

// The driver's own state: the pad and its layout; the stick position that the hat or the d-pad
// holds; inputs made and not yet handed out; the pointer, which after a fullscreen toggle
// settles until the mouse really moves; and whether a game runs unpaused and the window is
// minimised.
static SDL_Joystick *pad = NULL;
static bool padIsController = false;
static Uint8 dpadHat = SDL_HAT_CENTERED;
static int stickButton = -1;
static InputQueue pending;
static bool pointerShown = false;
static bool pointerSettling = false;
static Uint32 lastMotion = 0;
static bool pausable = false;
static bool windowIconified = false;

void set_up_platform() {
    set_sdl_defaults();
}

// Takes the pad as joystick 0. Its analog sticks and balls are read by no screen: SDL does not
// even queue their moves, so a jittery stick can never fill the queue and crowd out a press.
static void use_pad(SDL_Joystick *joystick) {
    pad = joystick;
    padIsController = pad != NULL && joystick_has_controller_layout();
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

static void show_pointer() {
    if (!pointer_follows_mouse()) {
        return;
    }
    lastMotion = SDL_GetTicks();
    if (!pointerShown) {
        SDL_ShowCursor(SDL_ENABLE);
        pointerShown = true;
    }
}

static void hide_pointer() {
    if (pointerShown) {
        SDL_ShowCursor(SDL_DISABLE);
        pointerShown = false;
    }
}

// A motion that moved nothing while the pointer settles after a fullscreen toggle is SDL putting
// the pointer at its old place in the window into the new one (sdl12-compat takes it as a place
// on the screen); only a real movement shows the pointer again, where it is.
static void pointer_moved(const SDL_MouseMotionEvent &motion) {
    if (pointerSettling && motion.xrel == 0 && motion.yrel == 0) {
        return;
    }
    pointerSettling = false;
    show_pointer();
}

static void hide_idle_pointer() {
    if (pointerShown && SDL_GetTicks() - lastMotion >= POINTER_IDLE_MS) {
        hide_pointer();
    }
}

// The console button a button of the pad stands for (-1: none); a d-pad button gives its hat
// direction in *dpad instead.
static int pad_button(int raw, Uint8 *dpad) {
    *dpad = 0;
    if (!padIsController) {
        return raw;
    }
    *dpad = controller_to_dpad(raw);
    return controller_to_button(raw);
}

// Moves the stick to a new position (-1: centre): queues the release of the old one, then the
// press of the new one; nothing when the position stays.
static void move_stick(int button) {
    if (button == stickButton) {
        return;
    }
    if (stickButton >= 0) {
        queue_input(pending, INPUT_RELEASE, stickButton);
    }
    stickButton = button;
    if (button >= 0) {
        queue_input(pending, INPUT_PRESS, button);
    }
}

static void translate_key(const SDL_KeyboardEvent &key) {
    bool down = key.type == SDL_KEYDOWN;
    if (down) {
        hide_pointer();
    }
    if (queue_key(pending, key.keysym.sym, key.keysym.mod, down) && down) {
        toggle_fullscreen();
        pointerSettling = true;
    }
}

static void move_dpad(const SDL_JoyButtonEvent &event, Uint8 dpad) {
    bool down = event.type == SDL_JOYBUTTONDOWN;
    dpadHat = static_cast<Uint8>(down ? dpadHat | dpad : dpadHat & ~dpad);
}

// A hat's move comes as one event per d-pad button that changed; takes the rest of the move
// from the head of the queue, so that leaving a diagonal is no press of a straight position.
static void take_rest_of_dpad_move() {
    SDL_Event next;
    while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) == 1 &&
           (next.type == SDL_JOYBUTTONDOWN || next.type == SDL_JOYBUTTONUP)) {
        Uint8 dpad = 0;
        pad_button(next.jbutton.button, &dpad);
        if (dpad == 0) {
            return;
        }
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_ALLEVENTS);
        move_dpad(next.jbutton, dpad);
    }
}

static void translate_pad_button(const SDL_JoyButtonEvent &event) {
    bool down = event.type == SDL_JOYBUTTONDOWN;
    if (down) {
        hide_pointer();
    }
    Uint8 dpad = 0;
    int button = pad_button(event.button, &dpad);
    if (dpad != 0) {
        move_dpad(event, dpad);
        take_rest_of_dpad_move();
        move_stick(hat_to_button(dpadHat));
    } else if (button >= 0) {
        queue_input(pending, down ? INPUT_PRESS : INPUT_RELEASE, button);
    }
}

// Shows the last frame again where the window lost it (uncovered, resized, fullscreen toggled);
// a double-buffered screen keeps its own pages.
static void show_last_frame() {
    SDL_Surface *surface = SDL_GetVideoSurface();
    if (surface != NULL && (surface->flags & SDL_DOUBLEBUF) == 0) {
        SDL_UpdateRect(surface, 0, 0, 0, 0);
    }
}

// Queues the inputs that one SDL event stands for; an event that no screen reads (kinds no screen
// reads among them) queues nothing and is gone.
static void translate_event(const SDL_Event &event) {
    switch (event.type) {
    case SDL_QUIT:
        queue_input(pending, INPUT_QUIT, -1);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translate_key(event.key);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        translate_pad_button(event.jbutton);
        break;
    case SDL_JOYHATMOTION:
        if (event.jhat.value != SDL_HAT_CENTERED) {
            hide_pointer();
        }
        move_stick(hat_to_button(event.jhat.value));
        break;
    case SDL_MOUSEMOTION:
        pointer_moved(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // A left click or a tap on a click region: the press of its button, then its release.
        if (event.button.button == SDL_BUTTON_LEFT) {
            queue_click(pending, event.button.x, event.button.y);
        }
        break;
    case SDL_VIDEOEXPOSE:
        show_last_frame();
        break;
    case SDL_ACTIVEEVENT:
        // SDL_APPACTIVE goes when the window is minimised and comes back when it is restored.
        if ((event.active.state & SDL_APPACTIVE) != 0) {
            windowIconified = event.active.gain == 0;
        }
        break;
    default:
        break;
    }
}

// Marks the buttons that the pad holds now, and takes its hat or d-pad as the stick's position.
static void mark_held_pad_buttons(bool *held) {
    if (pad == NULL) {
        return;
    }
    dpadHat = SDL_HAT_CENTERED;
    Uint8 hat = SDL_JoystickNumHats(pad) > 0 ? SDL_JoystickGetHat(pad, 0) : SDL_HAT_CENTERED;
    int count = SDL_JoystickNumButtons(pad);
    for (int raw = 0; raw < count; raw++) {
        if (!SDL_JoystickGetButton(pad, raw)) {
            continue;
        }
        Uint8 dpad = 0;
        int button = pad_button(raw, &dpad);
        dpadHat = static_cast<Uint8>(dpadHat | dpad);
        if (button >= 0 && button < BUTTON_COUNT) {
            held[button] = true;
        }
    }
    stickButton = hat_to_button(static_cast<Uint8>(hat | dpadHat));
    if (stickButton >= 0) {
        held[stickButton] = true;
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
    dpadHat = SDL_HAT_CENTERED;
    move_stick(-1);
}

// A running game whose window is minimised pauses, as a press of Start pauses it; the window
// coming back leaves it paused until Start.
static void pause_when_iconified() {
    if (pausable && windowIconified) {
        pausable = false;
        queue_tap(pending, BUTTON_START);
    }
}

int poll_event(Input *input) {
    follow_pad_changes();
    hide_idle_pointer();
    pause_when_iconified();
    SDL_Event event;
    while (pending.count == 0 && SDL_PollEvent(&event)) {
        translate_event(event);
    }
    return take_input(pending, input) ? 1 : 0;
}

// Drops the input that nothing read and queues a press of every button held now, in index order.
void forget_input() {
    drop_events(INPUT_EVENTS);
    bool held[BUTTON_COUNT] = {false};
    mark_held_keys(SDL_GetKeyState(NULL), held);
    mark_held_pad_buttons(held);
    queue_held_buttons(pending, held);
}

void set_click_regions(const ClickRegion *regions, int count) {
    store_click_regions(regions, count);
    drop_events(CLICK_EVENTS);
}

Uint32 get_ticks() {
    return SDL_GetTicks();
}

void sleep_ms(Uint32 ms) {
    SDL_Delay(ms);
}

void set_pausable(bool value) {
    pausable = value;
}

void sprite_drawn(const SDL_Surface *, int, int) {}

void sprite_released(const SDL_Surface *) {}

void set_up_window(int width, int height) {
    SDL_WM_SetCaption("crossings", "crossings");
    SDL_EnableKeyRepeat(0, 0);
    set_window_scale(width, height);
}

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
