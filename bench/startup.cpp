// Start-up to the splash frame on screen. Run without arguments it starts itself again and again
// as a new process, noting the time just before each start; each child runs the program's
// start-up and splash and prints how long it took from that moment to the presented splash frame,
// and to its own main (the part taken by starting the process and loading the libraries).
// The child uses the headless platform, whose sleeps take no time, so the splash returns right
// after its frame is shown.
#include "bench_support.h"
#include "shell.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char **environ;

namespace {

constexpr int DEFAULT_RUNS = 11;

int run_child(const char *startedAt, const timespec &inMain) {
    timespec start{};
    char *rest = nullptr;
    start.tv_sec = std::strtol(startedAt, &rest, 10);
    start.tv_nsec = std::strtol(rest + 1, nullptr, 10);
    if (init_all() == -1) {
        std::fprintf(stderr, "bench_startup: start-up failed\n");
        return 1;
    }
    show_splash();
    timespec shown{};
    clock_gettime(CLOCK_MONOTONIC, &shown);
    std::fprintf(stderr, "startup_ms=%.3f to_main_ms=%.3f\n",
                 1000.0 * seconds_between(start, shown), 1000.0 * seconds_between(start, inMain));
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    timespec inMain{};
    clock_gettime(CLOCK_MONOTONIC, &inMain);
    use_dummy_drivers();
    if (argc == 3 && std::string(argv[1]) == "--child") {
        return run_child(argv[2], inMain);
    }
    int runs = argc == 2 ? std::atoi(argv[1]) : DEFAULT_RUNS;
    for (int run = 0; run < runs; run++) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::string stamp = std::to_string(now.tv_sec) + "." + std::to_string(now.tv_nsec);
        char child[] = "--child";
        char *childArgs[] = {argv[0], child, stamp.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, childArgs, environ) != 0) {
            std::fprintf(stderr, "bench_startup: cannot start %s\n", argv[0]);
            return 1;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            return 1;
        }
    }
    return 0;
}
