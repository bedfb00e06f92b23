// Fuzz target: a jingle file, checked and loaded as the splash loads it, then played to its end
// (at most a few seconds of it).
#include "data_fuzz.h"

#include "data_file.h"
#include "media_host.h"

#include <SDL_mixer.h>

namespace {

const int MOST_MILLISECONDS = 3000;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    start_data_fuzz();
    return 0;
}

// As play_jingle, with the chunk freed after it has played: the game keeps its one jingle for
// the whole run, which many inputs in one process would make a leak.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const char *path = "data/music/quill.wav";
    write_data_file(path, data, size);
    Mix_Chunk *jingle = is_safe_jingle(path) ? load_jingle(path) : nullptr;
    if (jingle == nullptr) {
        return 0;
    }
    int channel = Mix_PlayChannelTimed(-1, jingle, 0, -1);
    for (int played = 0; played < MOST_MILLISECONDS && channel >= 0 && Mix_Playing(channel);
         played += 100) {
        pull_sound(100);
    }
    Mix_HaltChannel(-1);
    Mix_FreeChunk(jingle);
    return 0;
}
