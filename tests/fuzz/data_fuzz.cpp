// The shared side of the data files' fuzz targets: start-up, the input's file and the stand-in
// sound device.
#include "data_fuzz.h"

#include "shell.h"

#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The mixer's callback and its argument, as the mixer hands them to the device it opens.
void (*mixCallback)(void *, Uint8 *, int) = nullptr;
void *mixArgument = nullptr;
SDL_AudioSpec openedSpec;

const int PULL_BYTES = 4096;

std::string ownFolder;

void remove_own_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(ownFolder, ignored);
}

} // namespace

// Under AddressSanitizer an allocation larger than a system would give (a chunk claiming 4 GiB,
// a glyph of a negative size) fails as it does in the game, where the loaders take the null they
// get, instead of being reported; and none of such a size is made at all, whose shadow alone
// would take seconds to mark.
extern "C" const char *__asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=256";
}

// The sound device: the mixer opens it as it would SDL's, and gets the format it asked for. The
// program's own SDL_OpenAudio stands in for the library's, so the mixer's call comes here.
extern "C" int SDL_OpenAudio(SDL_AudioSpec *desired, SDL_AudioSpec *obtained) {
    mixCallback = desired->callback;
    mixArgument = desired->userdata;
    openedSpec = *desired;
    int sampleBytes = (desired->format & 0xff) / 8;
    openedSpec.size = static_cast<Uint32>(desired->samples * desired->channels * sampleBytes);
    openedSpec.silence = 0;
    if (obtained != nullptr) {
        *obtained = openedSpec;
    }
    return 0;
}

void start_data_fuzz() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char folder[] = "/tmp/crossings-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0) {
        std::perror("crossings fuzz: temporary folder");
        std::abort();
    }
    ownFolder = folder;
    std::atexit(remove_own_folder);
    for (const char *dir : {"data", "data/images", "data/music", "data/font"}) {
        mkdir(dir, 0755);
    }
    if (init_sdl() != 0 || create_screen() != 0 || init_audio() != 0 ||
        Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) {
        std::fprintf(stderr, "crossings fuzz: SDL did not start: %s\n", SDL_GetError());
        std::abort();
    }
}

void write_data_file(const char *path, const uint8_t *data, size_t size) {
    FILE *out = std::fopen(path, "wb");
    if (out == nullptr || (size > 0 && std::fwrite(data, 1, size, out) != size) ||
        std::fclose(out) != 0) {
        std::perror(path);
        std::abort();
    }
}

void pull_sound(int milliseconds) {
    if (mixCallback == nullptr) {
        return;
    }
    int frameBytes = static_cast<int>(openedSpec.size / openedSpec.samples);
    long wanted = static_cast<long>(openedSpec.freq) * milliseconds / 1000 * frameBytes;
    std::vector<Uint8> buffer(PULL_BYTES);
    for (long done = 0; done < wanted; done += PULL_BYTES) {
        std::fill(buffer.begin(), buffer.end(), 0);
        mixCallback(mixArgument, buffer.data(), PULL_BYTES);
    }
}
