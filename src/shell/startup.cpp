// Start-up and shut-down of SDL, the font engine, the screen and the mixer.
#include "shell.h"

#include "platform.h"
#include "screen.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <stdio.h>
#include <stdlib.h>

static const int AUDIO_RATE = 22050;
static const int AUDIO_CHANNELS = 2;
static const int AUDIO_BUFFER = 128;

int init_sdl() {
    set_up_platform();
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == -1) {
        // Some SDL builds refuse the whole call when there is no sound device; the game then
        // starts without sound, as it does when the mixer cannot open.
        if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == -1) {
            return -1;
        }
    }
    open_pad();
    if (TTF_Init() == -1) {
        return -1;
    }
    return 0;
}

int create_screen() {
    set_up_window(SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_Surface *surface =
        SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (surface == NULL) {
        puts("Error creating screen");
        return -1;
    }
    set_screen(surface);
    SDL_ShowCursor(0);
    return 0;
}

int init_audio() {
    Mix_OpenAudio(AUDIO_RATE, AUDIO_S16LSB, AUDIO_CHANNELS, AUDIO_BUFFER);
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
    Mix_CloseAudio();
    SDL_Quit();
    launch_menu();
}

void quit_program() {
    shutdown_and_launch_menu();
    exit(0);
}
