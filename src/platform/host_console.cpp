// The console's side of the platform driver: SDL as it comes, the pad as joystick 0 with its
// 19 buttons, and no pointer on the screen.
#include "driver.h"
#include "host.h"

void set_sdl_defaults() {}

void set_window_scale(int, int) {}

SDL_Joystick *open_joystick() {
    return SDL_JoystickOpen(0);
}

bool pads_changed() {
    return false;
}

SDL_Joystick *reopen_joystick() {
    return SDL_JoystickOpen(0);
}

bool joystick_has_controller_layout() {
    return false;
}

void video_mode_refused() {}

void video_mode_opened() {}

void toggle_fullscreen() {
    SDL_WM_ToggleFullScreen(SDL_GetVideoSurface());
}

bool pointer_follows_mouse() {
    return false;
}
