// Start-up and shut-down of the system, the font engine, the screen and the mixer, in their order.
#include "shell.h"

#include "platform.h"
#include "screen.h"
#include "sound.h"
#include "text.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

void protect_standard_streams() {
    signal(SIGPIPE, SIG_IGN);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
        // open gives the lowest free descriptor, which is this one.
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF && open("/dev/null", O_RDWR) == -1) {
            return;
        }
    }
}

int init_sdl() {
    if (start_system() == -1) {
        return -1;
    }
    open_pad();
    if (start_font_engine() == -1) {
        return -1;
    }
    return 0;
}

int create_screen() {
    SDL_Surface *surface = open_video_mode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH);
    if (surface == NULL) {
        puts("Error creating screen");
        return -1;
    }
    set_screen(surface);
    return 0;
}

// The mixer starts the music and its channels at its own maximum; the game's sound starts at the
// master volume, so that the first press of volume up makes it louder.
int init_audio() {
    open_audio();
    apply_volume();
    return 0;
}

int init_all() {
    if (init_sdl() == -1) {
        return -1;
    }
    if (create_screen() == -1) {
        return -1;
    }
    return init_audio();
}

void shutdown_and_launch_menu() {
    close_audio();
    stop_system();
    run_console_launcher();
}

void quit_program() {
    shutdown_and_launch_menu();
    exit(0);
}
