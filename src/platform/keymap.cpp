// The desktop's stand-ins for the console's pad: keys, a gamepad's buttons and its hat as button
// indices, and the keys that toggle fullscreen.
#include "keymap.h"

#include "game_words.h"

struct KeyButton {
    SDLKey key;
    int button;
};

static const KeyButton KEY_BUTTONS[] = {
    {SDLK_UP, BUTTON_UP},
    {SDLK_KP8, BUTTON_UP},
    {SDLK_KP7, BUTTON_UP_LEFT},
    {SDLK_LEFT, BUTTON_LEFT},
    {SDLK_KP4, BUTTON_LEFT},
    {SDLK_KP1, BUTTON_DOWN_LEFT},
    {SDLK_DOWN, BUTTON_DOWN},
    {SDLK_KP2, BUTTON_DOWN},
    {SDLK_KP3, BUTTON_DOWN_RIGHT},
    {SDLK_RIGHT, BUTTON_RIGHT},
    {SDLK_KP6, BUTTON_RIGHT},
    {SDLK_KP9, BUTTON_UP_RIGHT},
    {SDLK_RETURN, BUTTON_START},
    {SDLK_SPACE, BUTTON_START},
    {SDLK_ESCAPE, BUTTON_SELECT},
    {SDLK_BACKSPACE, BUTTON_SELECT},
    {SDLK_l, BUTTON_L},
    {SDLK_r, BUTTON_R},
    {SDLK_a, BUTTON_A},
    {SDLK_b, BUTTON_B},
    {SDLK_x, BUTTON_X},
    {SDLK_y, BUTTON_Y},
    {SDLK_PLUS, BUTTON_VOLUME_UP},
    {SDLK_EQUALS, BUTTON_VOLUME_UP},
    {SDLK_KP_PLUS, BUTTON_VOLUME_UP},
    {SDLK_MINUS, BUTTON_VOLUME_DOWN},
    {SDLK_KP_MINUS, BUTTON_VOLUME_DOWN},
};
static const int KEY_BUTTON_COUNT = sizeof KEY_BUTTONS / sizeof KEY_BUTTONS[0];

int key_to_button(SDLKey key) {
    for (int k = 0; k < KEY_BUTTON_COUNT; k++) {
        if (KEY_BUTTONS[k].key == key) {
            return KEY_BUTTONS[k].button;
        }
    }
    return -1;
}

void mark_held_keys(const Uint8 *keys, bool *held) {
    for (int k = 0; k < KEY_BUTTON_COUNT; k++) {
        if (keys[KEY_BUTTONS[k].key]) {
            held[KEY_BUTTONS[k].button] = true;
        }
    }
}

bool is_fullscreen_key(SDLKey key, SDLMod modifiers) {
    return key == SDLK_F11 || (key == SDLK_RETURN && (modifiers & KMOD_ALT) != 0);
}

int hat_to_button(Uint8 hat) {
    switch (hat) {
    case SDL_HAT_UP:
        return BUTTON_UP;
    case SDL_HAT_LEFTUP:
        return BUTTON_UP_LEFT;
    case SDL_HAT_LEFT:
        return BUTTON_LEFT;
    case SDL_HAT_LEFTDOWN:
        return BUTTON_DOWN_LEFT;
    case SDL_HAT_DOWN:
        return BUTTON_DOWN;
    case SDL_HAT_RIGHTDOWN:
        return BUTTON_DOWN_RIGHT;
    case SDL_HAT_RIGHT:
        return BUTTON_RIGHT;
    case SDL_HAT_RIGHTUP:
        return BUTTON_UP_RIGHT;
    default:
        return -1;
    }
}

struct ControllerButton {
    int button;
    Uint8 dpad;
};

// SDL 2's game-controller buttons in their order, by name onto the console's: sdl12-compat hands
// them on as joystick buttons in this order whatever the pad's own numbering.
static const ControllerButton CONTROLLER_BUTTONS[] = {
    {BUTTON_A, 0},       // A
    {BUTTON_B, 0},       // B
    {BUTTON_X, 0},       // X
    {BUTTON_Y, 0},       // Y
    {BUTTON_SELECT, 0},  // Back
    {-1, 0},             // Guide
    {BUTTON_START, 0},   // Start
    {BUTTON_STICK, 0},   // left stick press
    {-1, 0},             // right stick press
    {BUTTON_L, 0},       // left shoulder
    {BUTTON_R, 0},       // right shoulder
    {-1, SDL_HAT_UP},    // d-pad up
    {-1, SDL_HAT_DOWN},  // d-pad down
    {-1, SDL_HAT_LEFT},  // d-pad left
    {-1, SDL_HAT_RIGHT}, // d-pad right
};
static const int CONTROLLER_BUTTON_COUNT = sizeof CONTROLLER_BUTTONS / sizeof CONTROLLER_BUTTONS[0];

int controller_to_button(int controllerButton) {
    if (controllerButton < 0 || controllerButton >= CONTROLLER_BUTTON_COUNT) {
        return -1;
    }
    return CONTROLLER_BUTTONS[controllerButton].button;
}

Uint8 controller_to_dpad(int controllerButton) {
    if (controllerButton < 0 || controllerButton >= CONTROLLER_BUTTON_COUNT) {
        return 0;
    }
    return CONTROLLER_BUTTONS[controllerButton].dpad;
}
