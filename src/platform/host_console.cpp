// The console host: SDL as it comes, the window of the video mode, the pad as joystick 0 with its
// 19 buttons, and no pointer on the screen. Its keys, pad and clock are SDL's own
// (platform_sdl.cpp).
#include "host.h"

void set_up_host() {}

void set_up_window(int, int) {
    SDL_WM_SetCaption("crossings", "crossings");
    SDL_EnableKeyRepeat(0, 0);
}

SDL_Joystick *open_joystick() {
    return SDL_JoystickOpen(0);
}

bool pads_changed() {
    return false;
}

SDL_Joystick *reopen_joystick() {
    return SDL_JoystickOpen(0);
}

void follow_screen_size() {}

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
