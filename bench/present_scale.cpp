// The cost of showing one frame in a scaled window: the game's 320x240x16 screen, redrawn whole
// each frame, shown with SDL_Flip as fast as it goes. Run by bench/present_scale.py under an Xvfb
// on sdl12-compat with SDL12COMPAT_WINDOW_SCALING set, once per scale. Prints, as key=value words
// on standard error, the window's size and the wall and process CPU time of a shown frame.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int WARM_UP_FRAMES = 40;

double seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Fills the screen with a picture that moves each frame, so that every pixel changes.
void draw(SDL_Surface *screen, int frame) {
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 40, 120, 40));
    for (int band = 0; band < 8; band++) {
        SDL_Rect rect{static_cast<Sint16>((frame * 3 + band * 40) % 320), 0, 20, 240};
        SDL_FillRect(screen, &rect, SDL_MapRGB(screen->format, 200, 200, 60));
    }
}

} // namespace

int main(int argc, char **argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 400;
    if (SDL_Init(SDL_INIT_VIDEO) == -1) {
        std::fprintf(stderr, "bench_present_scale: SDL did not start\n");
        return 1;
    }
    SDL_Surface *screen = SDL_SetVideoMode(320, 240, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (screen == nullptr) {
        std::fprintf(stderr, "bench_present_scale: no video mode\n");
        return 1;
    }
    for (int frame = 0; frame < WARM_UP_FRAMES; frame++) {
        draw(screen, frame);
        SDL_Flip(screen);
        SDL_PumpEvents();
    }
    double wallStart = seconds(CLOCK_MONOTONIC);
    double cpuStart = seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int frame = 0; frame < frames; frame++) {
        draw(screen, frame);
        SDL_Flip(screen);
        SDL_PumpEvents();
    }
    double wall = seconds(CLOCK_MONOTONIC) - wallStart;
    double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    const char *scaling = std::getenv("SDL12COMPAT_WINDOW_SCALING");
    std::fprintf(stderr, "scale=%s frames=%d frame_wall_ms=%.3f frame_cpu_ms=%.3f\n",
                 scaling != nullptr ? scaling : "1", frames, wall * 1e3 / frames,
                 cpu * 1e3 / frames);
    SDL_Quit();
    return 0;
}
