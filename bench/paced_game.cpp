// A real paced timed game: start-up and splash as the program does them, then 2400 frames on
// SDL's own clock with nobody pressing a button. Prints the game's wall-clock length, the CPU the
// process used during it, the process's peak resident memory, and how long the pacing's one
// millisecond sleep really lasts here.
#include "bench_support.h"
#include "play_game.h"
#include "shell.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int SLEEP_SAMPLES = 400;

// Mean real length in milliseconds of SDL_Delay(1).
double one_ms_sleep() {
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (int sample = 0; sample < SLEEP_SAMPLES; sample++) {
        SDL_Delay(1);
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    return 1000.0 * seconds_between(start, end) / SLEEP_SAMPLES;
}

} // namespace

int main() {
    use_dummy_drivers();
    if (init_all() == -1) {
        std::fprintf(stderr, "bench_paced_game: start-up failed\n");
        return 1;
    }
    show_splash();
    timespec start{};
    timespec end{};
    double cpuBefore = cpu_seconds();
    clock_gettime(CLOCK_MONOTONIC, &start);
    play_game(MODE_TIMED);
    clock_gettime(CLOCK_MONOTONIC, &end);
    double cpu = cpu_seconds() - cpuBefore;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    double wall = seconds_between(start, end);
    std::fprintf(stderr, "game_seconds=%.4f cpu_percent=%.3f peak_rss_kb=%ld sleep_1_ms=%.4f\n",
                 wall, 100.0 * cpu / wall, usage.ru_maxrss, one_ms_sleep());
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
