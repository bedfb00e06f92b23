// The browser's own input as the game's pad buttons: a standard-layout gamepad, the key codes
// that the browser's SDL leaves unnamed, and touches near the click regions.
#include "web_input.h"

#include "keymap.h"

// Each standard-layout button's place in SDL 2's game-controller order (-1: the triggers, which
// do nothing, as on the desktop).
static const int STANDARD_TO_CONTROLLER[STANDARD_BUTTON_COUNT] = {
    0,  // A
    1,  // B
    2,  // X
    3,  // Y
    9,  // left shoulder
    10, // right shoulder
    -1, // left trigger
    -1, // right trigger
    4,  // Back
    6,  // Start
    7,  // left stick press
    8,  // right stick press
    11, // d-pad up
    12, // d-pad down
    13, // d-pad left
    14, // d-pad right
    5,  // Guide
};

struct BrowserKey {
    int code;
    SDLKey key;
};

static const BrowserKey BROWSER_KEYS[] = {
    {187, SDLK_EQUALS},
    {189, SDLK_MINUS},
};
static const int BROWSER_KEY_COUNT = sizeof BROWSER_KEYS / sizeof BROWSER_KEYS[0];

// A region this many times as wide as it is tall, or more, is a row.
static const int ROW_SHAPE = 4;

void mark_standard_pad(uint32_t pressed, bool *held) {
    for (int button = 0; button < BUTTON_COUNT; button++) {
        held[button] = false;
    }
    Uint8 hat = SDL_HAT_CENTERED;
    for (int index = 0; index < STANDARD_BUTTON_COUNT; index++) {
        if ((pressed & (static_cast<uint32_t>(1) << index)) == 0 ||
            STANDARD_TO_CONTROLLER[index] < 0) {
            continue;
        }
        int controller = STANDARD_TO_CONTROLLER[index];
        hat = static_cast<Uint8>(hat | controller_to_dpad(controller));
        int button = controller_to_button(controller);
        if (button >= 0) {
            held[button] = true;
        }
    }
    int stick = hat_to_button(hat);
    if (stick >= 0) {
        held[stick] = true;
    }
}

SDLKey browser_key(SDLKey key) {
    for (int k = 0; k < BROWSER_KEY_COUNT; k++) {
        if (BROWSER_KEYS[k].code == static_cast<int>(key)) {
            return BROWSER_KEYS[k].key;
        }
    }
    return key;
}

// Distances are measured in half pixels, so that a pixel's middle and a region's centre are whole.
// A row (a region at least ROW_SHAPE times as wide as it is tall, such as the menu's choices) is
// measured from its centre line, which runs along it to half its height from each end, and
// reaches its own height from it; any other region reaches TOUCH_RADIUS from its centre.
int touch_button(const ClickRegion *regions, int count, int x, int y) {
    int nearest = -1;
    long nearestDistance = 0;
    for (int k = 0; k < count; k++) {
        const ClickRegion &region = regions[k];
        if (x >= region.x && x < region.x + region.w && y >= region.y && y < region.y + region.h) {
            return region.button;
        }
        bool row = region.w >= ROW_SHAPE * region.h;
        long along = row ? region.w - region.h : 0;
        long dx = 2L * x + 1 - (2L * region.x + region.w);
        dx = dx > along ? dx - along : dx < -along ? dx + along : 0;
        long dy = 2L * y + 1 - (2L * region.y + region.h);
        long reach = 2L * (row ? region.h : TOUCH_RADIUS);
        long distance = dx * dx + dy * dy;
        if (distance <= reach * reach && (nearest < 0 || distance < nearestDistance)) {
            nearest = k;
            nearestDistance = distance;
        }
    }
    return nearest >= 0 ? regions[nearest].button : -1;
}
