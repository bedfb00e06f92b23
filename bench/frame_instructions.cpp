// A 2400-frame timed game that starts with thirty cars on the road, unpaced, for counting the
// instructions of its frames under callgrind (collected only inside run_frame).
#include "bench_support.h"
#include "play_game.h"

#include <cstdio>

int main() {
    GameState game{};
    GameMedia media{};
    if (!start_full_road("bench_frame_instructions", game, media)) {
        return 1;
    }
    game.frameCount = 0;
    game.timeLeft = START_TIME;
    long carFrames = 0;
    int frames = 0;
    while (game.quit == 0) {
        run_frame(game, media);
        carFrames += active_cars(game);
        frames++;
    }
    tear_down_game(game, media);
    std::fprintf(stderr, "frames=%d mean_cars=%.2f\n", frames,
                 static_cast<double>(carFrames) / frames);
    return 0;
}
