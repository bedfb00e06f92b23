// Music, the splash jingle, the master volume and the pause.
#include "sound.h"

#include "data_file.h"
#include "platform.h"

#include <stdio.h>

int masterVolume = START_VOLUME;

// Whether Mix_OpenAudio succeeded at start-up; the loaders refuse to work without it.
static bool mixer_open() {
    return Mix_QuerySpec(NULL, NULL, NULL) != 0;
}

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
}

Mix_Music *start_music(const char *path) {
    if (!mixer_open()) {
        return NULL;
    }
    Mix_Music *music = is_safe_music(path) ? Mix_LoadMUS(path) : NULL;
    if (music == NULL) {
        fprintf(stderr, "crossings: cannot load %s\n", path);
        return NULL;
    }
    Mix_PlayMusic(music, -1);
    return music;
}

void stop_music(Mix_Music *music) {
    if (!mixer_open()) {
        return;
    }
    Mix_HaltMusic();
    if (music != NULL) {
        Mix_FreeMusic(music);
    }
}

void play_jingle(const char *path) {
    if (!mixer_open()) {
        return;
    }
    SDL_RWops *stream = is_safe_jingle(path) ? SDL_RWFromFile(path, "rb") : NULL;
    Mix_Chunk *jingle = stream != NULL ? Mix_LoadWAV_RW(stream, 1) : NULL;
    if (jingle == NULL) {
        fprintf(stderr, "crossings: cannot load %s\n", path);
        return;
    }
    Mix_PlayChannelTimed(-1, jingle, 0, -1);
}
