// Frame benchmarks: one whole game frame with thirty cars, drawn into the dummy driver's real
// 320x240x16 screen and unpaced, and the rules of such a frame alone.
#include "bench_support.h"
#include "play_game.h"

#include <benchmark/benchmark.h>
#include <cstdio>

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    GameState full{};
    GameMedia media{};
    if (!start_full_road("bench_frame", full, media)) {
        return 1;
    }
    const double cars = active_cars(full);
    GameState game{};

    // Each iteration starts again from the same full road, so every frame has thirty cars; the
    // headless platform's clock moves only when slept on, so the pacing costs nothing.
    benchmark::RegisterBenchmark("game_frame_30_cars", [&](benchmark::State &state) {
        for (auto _ : state) {
            game = full;
            run_frame(game, media);
        }
        state.counters["cars"] = cars;
    });
    benchmark::RegisterBenchmark("rules_frame_30_cars", [&](benchmark::State &state) {
        for (auto _ : state) {
            game = full;
            run_rules_frame(game);
            benchmark::DoNotOptimize(game);
        }
        state.counters["cars"] = cars;
    });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tear_down_game(full, media);
    return 0;
}
