// Put in front of SDL_mixer by the end-to-end tests: each time the game pauses its music, as every
// pause of a game does, says so on the standard error, then lets SDL_mixer pause it.
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

extern "C" void Mix_PauseMusic() {
    void *symbol = dlsym(RTLD_NEXT, "Mix_PauseMusic");
    fputs("probe: music paused\n", stderr);
    if (symbol != nullptr) {
        void (*real)() = nullptr;
        memcpy(&real, &symbol, sizeof symbol);
        real();
    }
}
