// Music, the splash jingle, the master volume and the pause.
#include "sound.h"

#include "data_file.h"
#include "media_host.h"
#include "platform.h"

#include <stdio.h>
#include <stdlib.h>

int masterVolume = START_VOLUME;

void apply_volume() {
    Mix_VolumeMusic(masterVolume);
    Mix_Volume(-1, masterVolume);
}

void set_volume(int volume) {
    masterVolume = volume;
}

void volume_up() {
    masterVolume = masterVolume + VOLUME_STEP;
    if (masterVolume > MIX_MAX_VOLUME) {
        masterVolume = MIX_MAX_VOLUME;
    }
    apply_volume();
}

void volume_down() {
    masterVolume = masterVolume - VOLUME_STEP;
    if (masterVolume < 0) {
        masterVolume = 0;
    }
    apply_volume();
}

void pause_game() {
    int paused = 1;
    set_pausable(false);
    Mix_PauseMusic();
    while (paused) {
        SDL_Event event;
        if (poll_event(&event) && event.type == SDL_JOYBUTTONDOWN &&
            event.jbutton.button == BUTTON_START) {
            paused = 0;
        }
        sleep_ms(10);
    }
    Mix_ResumeMusic();
    set_pausable(true);
}

Mix_Music *start_music(const char *path) {
    set_pausable(true);
    if (!mixer_is_open()) {
        return NULL;
    }
    Mix_Music *music = load_music(path);
    if (music == NULL) {
        fprintf(stderr, "crossings: cannot load %s\n", path);
        return NULL;
    }
    Mix_PlayMusic(music, -1);
    return music;
}

void stop_music(Mix_Music *music) {
    set_pausable(false);
    if (!mixer_is_open()) {
        return;
    }
    Mix_HaltMusic();
    if (music != NULL) {
        Mix_FreeMusic(music);
    }
}

// Runs among exit()'s handlers, which come before the libraries' destructors. Closing a mixer
// that is closed already does nothing.
static void close_mixer() {
    Mix_CloseAudio();
}

void close_mixer_at_exit() {
    atexit(close_mixer);
}

void play_jingle(const char *path) {
    if (!mixer_is_open()) {
        return;
    }
    Mix_Chunk *jingle = is_safe_jingle(path) ? load_jingle(path) : NULL;
    if (jingle == NULL) {
        fprintf(stderr, "crossings: cannot load %s\n", path);
        return;
    }
    Mix_PlayChannelTimed(-1, jingle, 0, -1);
}
