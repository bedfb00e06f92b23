// Shared set-up of the benchmarks: the dummy-driver screen and a game with a full road.
#include "bench_support.h"

#include "play_game.h"
#include "rules.h"
#include "screen.h"
#include "shell.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

constexpr int MAX_FILL_FRAMES = 100000;

// Starts SDL, the font engine and the screen; false when any of them fails.
bool start_bench_screen() {
    if (init_sdl() == -1) {
        return false;
    }
    // Close the mixer and SDL before the program ends, so no audio thread outlives them.
    std::atexit([] {
        Mix_CloseAudio();
        SDL_Quit();
    });
    return create_screen() != -1;
}

// Plays a timed game until every slot has a car; false when that does not happen (the game then
// still needs its teardown with the same media).
bool fill_the_road(GameState &game, GameMedia &media) {
    if (!set_up_game(game, media, MODE_TIMED)) {
        return false;
    }
    for (int frame = 0; frame < MAX_FILL_FRAMES; frame++) {
        game.timeLeft = START_TIME;
        run_rules_frame(game);
        if (active_cars(game) == CAR_SLOTS) {
            return true;
        }
    }
    return false;
}

} // namespace

void use_dummy_drivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

bool start_full_road(const char *program, GameState &game, GameMedia &media) {
    use_dummy_drivers();
    if (!start_bench_screen()) {
        std::fprintf(stderr, "%s: cannot start SDL\n", program);
        return false;
    }
    if (!fill_the_road(game, media)) {
        std::fprintf(stderr, "%s: the road did not fill up\n", program);
        return false;
    }
    return true;
}

void run_rules_frame(GameState &game) {
    update_difficulty(game);
    scan_occupancy(game);
    switch_junctions(game);
    update_cars(game);
    format_status(game);
    end_frame(game);
}

int active_cars(const GameState &game) {
    int count = 0;
    for (const Car &car : game.cars) {
        count += car.active == 1;
    }
    return count;
}

double seconds_between(const timespec &from, const timespec &to) {
    return static_cast<double>(to.tv_sec - from.tv_sec) +
           static_cast<double>(to.tv_nsec - from.tv_nsec) * 1e-9;
}

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}
