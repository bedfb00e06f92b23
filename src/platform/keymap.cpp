// The desktop's stand-ins for the console's pad: keys and a gamepad hat as button indices, and the
// keys that toggle fullscreen.
#include "keymap.h"

#include "platform.h"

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
