// Fuzz target: a music file, checked, loaded and started as a game starts its music, played for
// a second (with a pause and the volume changed on the way, as a player does) and stopped.
#include "data_fuzz.h"

#include "sound.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    start_data_fuzz();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const char *path = "data/music/current.mod";
    write_data_file(path, data, size);
    Mix_Music *music = start_music(path);
    if (music != nullptr) {
        pull_sound(500);
        pause_music();
        pull_sound(20);
        resume_music();
        volume_down();
        pull_sound(500);
        volume_up();
    }
    stop_music(music);
    return 0;
}
