// Frames of a busy game for counting ARM instructions under qemu-arm (scripts/bench): the whole
// frame and its parts, each run in a marked stretch that bench/arm_trace_count.cpp counts in
// qemu's trace. A mark is a write(2) to an impossible file descriptor, which qemu's system-call
// log shows in line with the trace and which does nothing else.
#include "bench_support.h"
#include "platform_null.h"
#include "play_game.h"
#include "rules.h"
#include "screen.h"
#include "text.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The stretches; stretch k is marked by the descriptors -(1000 + 2k) at its start and
// -(1001 + 2k) at its end.
constexpr unsigned SEED = 40;

enum Stretch { FRAMES, BACKGROUND, BACKGROUND_RLE, STATUS_LINE, RULES };

void mark(int stretch, bool start) {
    // The result is the expected EBADF.
    [[maybe_unused]] ssize_t ignored = write(-(1000 + 2 * stretch + (start ? 0 : 1)), nullptr, 0);
}

// Switch requests for all four crossings every ten frames, so they keep switching.
void press_all_crossings(int frame) {
    if (frame % 10 != 0) {
        return;
    }
    for (int k = 0; k < JUNCTIONS; k++) {
        null_push_button(junction_button(k), true);
        null_push_button(junction_button(k), false);
    }
}

Uint32 screen_sum() {
    SDL_Surface *surface = get_screen();
    Uint32 sum = 0;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; y++) {
        const Uint16 *row = reinterpret_cast<const Uint16 *>(
            static_cast<const Uint8 *>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; x++) {
            sum = sum * 31 + row[x];
        }
    }
    SDL_UnlockSurface(surface);
    return sum;
}

} // namespace

int main(int argc, char **argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 40;
    if (frames < 1) {
        std::fprintf(stderr, "bench_arm_frames: usage: bench_arm_frames [FRAMES]\n");
        return 1;
    }
    GameState game{};
    GameMedia media{};
    if (!start_full_road("bench_arm_frames", game, media)) {
        return 1;
    }
    // The same cars on every run from here on, and unmeasured frames first, so that the measured
    // ones find the font's glyphs already rendered as every frame of a game after its first does.
    std::srand(SEED);
    game.frameCount = 0;
    long carFrames = 0;
    for (int stretch = 0; stretch < 2; stretch++) {
        if (stretch == 1) {
            mark(FRAMES, true);
        }
        for (int frame = 0; frame < frames; frame++) {
            press_all_crossings(frame);
            game.timeLeft = START_TIME;
            run_frame(game, media);
            carFrames += stretch * active_cars(game);
        }
    }
    mark(FRAMES, false);

    // Over black, so that both blits of the picture leave the same screen whatever it keys out.
    fill_screen(nullptr, 0, 0, 0);
    mark(BACKGROUND, true);
    for (int k = 0; k < frames; k++) {
        draw_sprite(media.background, nullptr, nullptr);
    }
    mark(BACKGROUND, false);
    const Uint32 keyed = screen_sum();

    // The same picture with SDL's run-length encoding of its colour key, which SDL makes at the
    // first blit (before the stretch).
    SDL_SetColorKey(media.background, SDL_SRCCOLORKEY | SDL_RLEACCEL,
                    media.background->format->colorkey);
    fill_screen(nullptr, 0, 0, 0);
    draw_sprite(media.background, nullptr, nullptr);
    mark(BACKGROUND_RLE, true);
    for (int k = 0; k < frames; k++) {
        draw_sprite(media.background, nullptr, nullptr);
    }
    mark(BACKGROUND_RLE, false);
    const bool sameBlit = screen_sum() == keyed;

    // The status line as the frame draws it (its place and colour).
    mark(STATUS_LINE, true);
    for (int k = 0; k < frames; k++) {
        game.timeLeft = START_TIME;
        format_status(game);
        draw_text(0, 0, game.statusText, 200, 20, 100);
    }
    mark(STATUS_LINE, false);

    GameState copy = game;
    mark(RULES, true);
    for (int k = 0; k < frames; k++) {
        run_rules_frame(copy);
    }
    mark(RULES, false);

    tear_down_game(game, media);
    std::fprintf(stderr, "frames=%d mean_cars=%.2f rle_same_pixels=%d\n", frames,
                 static_cast<double>(carFrames) / frames, sameBlit ? 1 : 0);
    return 0;
}
