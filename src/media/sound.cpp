// The mixer, music, the splash jingle, the master volume and the music's pause.
#include "sound.h"

#include "data_file.h"
#include "media_host.h"

#include <stdio.h>
#include <stdlib.h>

static const int AUDIO_RATE = 22050;
static const int AUDIO_CHANNELS = 2;
static const int AUDIO_BUFFER = 128;

int masterVolume = START_VOLUME;

// The mixer is closed again among exit()'s handlers, which run before the libraries' own
// clean-up: Xlib ends the process with exit() when the X server goes away (a desktop session
// ending), and the audio thread must not go on mixing while sdl12-compat unloads SDL 2 under it.
// Closing a mixer that is closed already does nothing.
void open_audio() {
    Mix_OpenAudio(AUDIO_RATE, AUDIO_S16LSB, AUDIO_CHANNELS, AUDIO_BUFFER);
    atexit(close_audio);
}

void close_audio() {
    Mix_CloseAudio();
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

void pause_music() {
    Mix_PauseMusic();
}

void resume_music() {
    Mix_ResumeMusic();
}

Mix_Music *start_music(const char *path) {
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
    if (!mixer_is_open()) {
        return;
    }
    Mix_HaltMusic();
    if (music != NULL) {
        Mix_FreeMusic(music);
    }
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
