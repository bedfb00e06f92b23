// The menu waiting for a choice: started as the program starts it, left alone for five seconds,
// then quit by a helper thread that presses Select. Prints the process's CPU use over the wait,
// and how much of it was the main thread's. With --no-sdl-timer the SDL timer subsystem, whose
// thread wakes every millisecond, is stopped after start-up, to show what it costs.
#include "bench_support.h"
#include "game_words.h"
#include "shell.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr int WAIT_MS = 5000;
constexpr int SHOWN_SCORE = 42;

// Seconds the main thread has run, from the scheduler's own count.
double main_thread_seconds() {
    std::ifstream stat("/proc/self/task/" + std::to_string(getpid()) + "/schedstat");
    double nanoseconds = 0;
    stat >> nanoseconds;
    return nanoseconds * 1e-9;
}

void press_select_later() {
    std::this_thread::sleep_for(std::chrono::milliseconds(WAIT_MS));
    SDL_Event event{};
    event.type = SDL_JOYBUTTONDOWN;
    event.jbutton.type = SDL_JOYBUTTONDOWN;
    event.jbutton.button = BUTTON_SELECT;
    event.jbutton.state = SDL_PRESSED;
    SDL_PushEvent(&event);
}

} // namespace

int main(int argc, char **argv) {
    use_dummy_drivers();
    if (init_all() == -1) {
        std::fprintf(stderr, "bench_menu_idle: start-up failed\n");
        return 1;
    }
    if (argc == 2 && std::string(argv[1]) == "--no-sdl-timer") {
        SDL_QuitSubSystem(SDL_INIT_TIMER);
    }
    timespec start{};
    timespec end{};
    double cpuBefore = cpu_seconds();
    double mainBefore = main_thread_seconds();
    clock_gettime(CLOCK_MONOTONIC, &start);
    std::thread presser(press_select_later);
    int choice = run_menu(SHOWN_SCORE);
    clock_gettime(CLOCK_MONOTONIC, &end);
    double cpu = cpu_seconds() - cpuBefore;
    double mainCpu = main_thread_seconds() - mainBefore;
    presser.join();
    double wall = seconds_between(start, end);
    std::fprintf(stderr, "menu_seconds=%.3f cpu_percent=%.3f main_thread_percent=%.3f choice=%d\n",
                 wall, 100.0 * cpu / wall, 100.0 * mainCpu / wall, choice);
    Mix_CloseAudio();
    SDL_Quit();
    return choice == -1 ? 0 : 1;
}
