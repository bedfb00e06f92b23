// The desktop and console platform driver: keyboard and gamepad as pad buttons, the window and
// fullscreen, SDL's clock, and the hand-over to the console's menu launcher.
#include "host.h"
#include "keymap.h"
#include "platform.h"

#include <stdio.h>
#include <unistd.h>

// The driver's own state: the handler for SDL's quit event, the hat's last position, and a
// second event produced by one hat movement (a release and a press).
static void (*quitHandler)() = NULL;
static int hatButton = -1;
static bool havePending = false;
static SDL_Event pendingEvent;

void set_quit_handler(void (*handler)()) {
    quitHandler = handler;
}

void set_up_platform() {
    set_sdl_defaults();
}

static void make_button_event(SDL_Event *event, Uint8 which, int button, bool down) {
    event->type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event->jbutton.type = event->type;
    event->jbutton.which = which;
    event->jbutton.button = static_cast<Uint8>(button);
    event->jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
}

// Turns a hat movement into the release of the old stick position and the press of the new
// one; returns how many of the two it wrote into first and second.
static int translate_hat(const SDL_JoyHatEvent &hat, SDL_Event *first, SDL_Event *second) {
    int button = hat_to_button(hat.value);
    if (button == hatButton) {
        return 0;
    }
    int count = 0;
    SDL_Event *out[2] = {first, second};
    if (hatButton >= 0) {
        make_button_event(out[count++], hat.which, hatButton, false);
    }
    if (button >= 0) {
        make_button_event(out[count++], hat.which, button, true);
    }
    hatButton = button;
    return count;
}

// Shows the last frame again where the window lost it (uncovered, resized, fullscreen toggled);
// a double-buffered screen keeps its own pages.
static void show_last_frame() {
    SDL_Surface *surface = SDL_GetVideoSurface();
    if (surface != NULL && (surface->flags & SDL_DOUBLEBUF) == 0) {
        SDL_UpdateRect(surface, 0, 0, 0, 0);
    }
}

int poll_event(SDL_Event *event) {
    if (havePending) {
        *event = pendingEvent;
        havePending = false;
        return 1;
    }
    while (SDL_PollEvent(event)) {
        switch (event->type) {
        case SDL_QUIT:
            if (quitHandler != NULL) {
                quitHandler();
            }
            return 1;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (is_fullscreen_key(event->key.keysym.sym, event->key.keysym.mod)) {
                if (event->type == SDL_KEYDOWN) {
                    SDL_WM_ToggleFullScreen(SDL_GetVideoSurface());
                }
                continue;
            }
            int button = key_to_button(event->key.keysym.sym);
            if (button < 0) {
                continue;
            }
            make_button_event(event, 0, button, event->type == SDL_KEYDOWN);
            return 1;
        }
        case SDL_JOYHATMOTION: {
            SDL_JoyHatEvent hat = event->jhat;
            int count = translate_hat(hat, event, &pendingEvent);
            if (count == 0) {
                continue;
            }
            havePending = count == 2;
            return 1;
        }
        case SDL_VIDEOEXPOSE:
            show_last_frame();
            continue;
        default:
            return 1;
        }
    }
    return 0;
}

Uint32 get_ticks() {
    return SDL_GetTicks();
}

void sleep_ms(Uint32 ms) {
    SDL_Delay(ms);
}

void set_up_window(int width, int height) {
    SDL_WM_SetCaption("crossings", "crossings");
    SDL_EnableKeyRepeat(0, 0);
    set_window_scale(width, height);
}

void launch_menu() {
    fflush(stdout);
    // When the directory is missing the launcher is looked up where we are; exec then fails.
    int moved = chdir("/usr/gp2x");
    (void)moved;
    execl("./gp2xmenu", "./gp2xmenu", static_cast<char *>(NULL));
}
