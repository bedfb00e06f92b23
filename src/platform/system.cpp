// SDL's start-up and shut-down for every platform driver: SDL itself with a check that it found a
// display, the video mode and the cursor.
#include "driver.h"
#include "platform.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// The video drivers SDL falls back on when there is no display: SDL 1.2's text-mode ones, which
// draw into the terminal, and (under sdl12-compat) SDL 2's offscreen one, which draws nowhere.
static const char *const NO_DISPLAY_DRIVERS[] = {"aalib", "caca", "offscreen"};
static const int NO_DISPLAY_DRIVER_COUNT = 3;
static const int DRIVER_NAME_SIZE = 32;

// Points standard output at /dev/null; returns a copy of the real one for restore_output
// (closed in any program started meanwhile), or -1 when nothing was changed.
static int hide_output() {
    fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    if (saved == -1) {
        return -1;
    }
    fcntl(saved, F_SETFD, FD_CLOEXEC);
    int null = open("/dev/null", O_WRONLY);
    if (null == -1) {
        close(saved);
        return -1;
    }
    dup2(null, STDOUT_FILENO);
    close(null);
    return saved;
}

static void restore_output(int saved) {
    if (saved == -1) {
        return;
    }
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
}

// Whether SDL's video runs on a driver it took for want of a display.
static bool video_without_display() {
    char name[DRIVER_NAME_SIZE];
    if (SDL_VideoDriverName(name, DRIVER_NAME_SIZE) == NULL) {
        return false;
    }
    for (int i = 0; i < NO_DISPLAY_DRIVER_COUNT; i++) {
        if (strcmp(name, NO_DISPLAY_DRIVERS[i]) == 0) {
            return true;
        }
    }
    return false;
}

static int start_sdl() {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == -1) {
        // Some SDL builds refuse the whole call when there is no sound device; the game then
        // starts without sound, as it does when the mixer cannot open.
        if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == -1) {
            return -1;
        }
    }
    return 0;
}

// Whether SDL_VIDEODRIVER names a driver; an empty value names none, and SDL then picks one as
// it does when the variable is unset.
static bool video_driver_named() {
    const char *driver = getenv("SDL_VIDEODRIVER");
    return driver != NULL && driver[0] != '\0';
}

// Starts SDL when nobody named a video driver in SDL_VIDEODRIVER. A driver that SDL falls back
// on for want of a display counts as no display: SDL is shut down again and -1 returned.
// Meanwhile standard output points at /dev/null, so no driver's terminal set-up reaches it, and
// libcaca (unless CACA_DRIVER names its output) draws nowhere: with TERM unset its curses
// output would end the process inside SDL_Init. CACA_DRIVER stays set afterwards, since the
// environment must not change once SDL's threads run; only libcaca reads it.
static int start_sdl_on_a_display() {
    if (getenv("CACA_DRIVER") == NULL) {
        setenv("CACA_DRIVER", "null", 1);
    }
    int saved = hide_output();
    int started = start_sdl();
    if (started == 0 && video_without_display()) {
        SDL_Quit();
        started = -1;
    }
    restore_output(saved);
    return started;
}

int start_system() {
    set_up_platform();
    return video_driver_named() ? start_sdl() : start_sdl_on_a_display();
}

SDL_Surface *open_video_mode(int width, int height, int depth) {
    set_up_window(width, height);
    SDL_Surface *surface = SDL_SetVideoMode(width, height, depth, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (surface == NULL) {
        video_mode_refused();
        return NULL;
    }
    video_mode_opened();
    SDL_ShowCursor(0);
    return surface;
}

void stop_system() {
    SDL_Quit();
}
