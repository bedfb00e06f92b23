// The one event switch of the SDL hosts: keys, the pad as joystick 0, clicks and the quit
// request as the game's inputs, and the mouse pointer, the window's exposure and its minimising.
#include "sdl_events.h"

#include "host.h"
#include "keymap.h"

static const Uint32 POINTER_IDLE_MS = 2000;
// How many queued events are looked through for a release of Alt.
static const int QUEUE_LOOK = 16;
// How soon after a release of Alt that SDL made up a Return is still Alt+Return.
static const Uint32 MADE_UP_ALT_MS = 100;

// The switch's own state: the pad's layout; the stick position that the hat or the d-pad
// holds; the pointer, which after a fullscreen toggle settles until the mouse really moves;
// whether the window is minimised; and whether the window's focus changed since the last key,
// and whether and when SDL last made up a release of Alt.
static bool padIsController = false;
static Uint8 dpadHat = SDL_HAT_CENTERED;
static int stickButton = -1;
static bool pointerShown = false;
static bool pointerSettling = false;
static Uint32 lastMotion = 0;
static bool windowIconified = false;
static bool focusChangedSinceKey = false;
static bool altReleaseMadeUp = false;
static Uint32 altReleasedAt = 0;

void set_pad_layout(bool controller) {
    padIsController = controller;
}

bool window_minimised() {
    return windowIconified;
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

void hide_idle_pointer() {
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
static void move_stick(InputQueue &queue, int button) {
    if (button == stickButton) {
        return;
    }
    if (stickButton >= 0) {
        queue_input(queue, INPUT_RELEASE, stickButton);
    }
    stickButton = button;
    if (button >= 0) {
        queue_input(queue, INPUT_PRESS, button);
    }
}

void release_stick(InputQueue &queue) {
    dpadHat = SDL_HAT_CENTERED;
    move_stick(queue, -1);
}

// Whether a release of Alt waits in SDL's queue with no press of Alt before it.
static bool alt_release_queued() {
    SDL_Event queued[QUEUE_LOOK];
    int count = SDL_PeepEvents(queued, QUEUE_LOOK, SDL_PEEKEVENT, SDL_ALLEVENTS);
    for (int i = 0; i < count; i++) {
        const SDL_KeyboardEvent &key = queued[i].key;
        bool isKey = key.type == SDL_KEYDOWN || key.type == SDL_KEYUP;
        if (isKey && (key.keysym.sym == SDLK_LALT || key.keysym.sym == SDLK_RALT)) {
            return key.type == SDL_KEYUP;
        }
    }
    return false;
}

// The modifiers a key came with. SDL on X loses track of Alt around a fullscreen toggle: with
// Alt+Enter pressed again at once, classic SDL may report Alt released just before the next
// Return and pressed again after it; when it toggles, classic SDL releases every key it holds,
// Alt of the next Alt+Enter too where it has read that press already, and drops the real
// release that follows; and sdl12-compat, when the window's focus changes, puts its keys right
// by the X server's present state, ahead of the key events still queued, so that Alt's release
// comes before the Return pressed with it. Each such Return would pause the game. Alt was held
// for a Return where SDL holds it down now, where a release of Alt still waits in the queue, or
// where SDL made up a release of Alt just before, no key between.
static SDLMod key_modifiers(const SDL_KeyboardEvent &key) {
    SDLMod modifiers = static_cast<SDLMod>(key.keysym.mod);
    if (key.type != SDL_KEYDOWN || key.keysym.sym != SDLK_RETURN || (modifiers & KMOD_ALT) != 0) {
        return modifiers;
    }
    bool altJustMadeUp = altReleaseMadeUp && SDL_GetTicks() - altReleasedAt <= MADE_UP_ALT_MS;
    if ((SDL_GetModState() & KMOD_ALT) != 0 || alt_release_queued() || altJustMadeUp) {
        return static_cast<SDLMod>(modifiers | KMOD_LALT);
    }
    return modifiers;
}

// Notes whether this key is a release of Alt that SDL made up rather than read from the
// keyboard: one that came with a change of focus, or one with no key code, as the releases have
// that classic SDL gives every held key when it toggles fullscreen.
static void note_alt_release(const SDL_KeyboardEvent &key) {
    bool alt = key.keysym.sym == SDLK_LALT || key.keysym.sym == SDLK_RALT;
    bool madeUp = focusChangedSinceKey || key.keysym.scancode == 0;
    altReleaseMadeUp = alt && key.type == SDL_KEYUP && madeUp;
    altReleasedAt = SDL_GetTicks();
    focusChangedSinceKey = false;
}

static void translate_key(InputQueue &queue, const SDL_KeyboardEvent &key) {
    bool down = key.type == SDL_KEYDOWN;
    if (down) {
        hide_pointer();
    }
    SDLMod modifiers = key_modifiers(key);
    note_alt_release(key);
    if (queue_key(queue, static_cast<SDLKey>(key.keysym.sym), modifiers, down) && down) {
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

static void translate_pad_button(InputQueue &queue, const SDL_JoyButtonEvent &event) {
    bool down = event.type == SDL_JOYBUTTONDOWN;
    if (down) {
        hide_pointer();
    }
    Uint8 dpad = 0;
    int button = pad_button(event.button, &dpad);
    if (dpad != 0) {
        move_dpad(event, dpad);
        take_rest_of_dpad_move();
        move_stick(queue, hat_to_button(dpadHat));
    } else if (button >= 0) {
        queue_input(queue, down ? INPUT_PRESS : INPUT_RELEASE, button);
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

void translate_event(InputQueue &queue, const SDL_Event &event) {
    switch (event.type) {
    case SDL_QUIT:
        queue_input(queue, INPUT_QUIT, -1);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translate_key(queue, event.key);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        translate_pad_button(queue, event.jbutton);
        break;
    case SDL_JOYHATMOTION:
        if (event.jhat.value != SDL_HAT_CENTERED) {
            hide_pointer();
        }
        move_stick(queue, hat_to_button(event.jhat.value));
        break;
    case SDL_MOUSEMOTION:
        pointer_moved(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // A left click or a tap on a click region: the press of its button, then its release.
        if (event.button.button == SDL_BUTTON_LEFT) {
            queue_click(queue, event.button.x, event.button.y);
        }
        break;
    case SDL_VIDEOEXPOSE:
        show_last_frame();
        break;
    case SDL_ACTIVEEVENT:
        focusChangedSinceKey = true;
        // SDL_APPACTIVE goes when the window is minimised and comes back when it is restored.
        if ((event.active.state & SDL_APPACTIVE) != 0) {
            windowIconified = event.active.gain == 0;
        }
        break;
    default:
        break;
    }
}

void mark_held_pad_buttons(SDL_Joystick *pad, bool *held) {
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
