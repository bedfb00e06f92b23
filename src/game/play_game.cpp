// The frame loop of one game: set-up, the steps of a frame in their order, the pause, teardown.
#include "play_game.h"

#include "platform.h"
#include "rules.h"
#include "screen.h"
#include "sound.h"
#include "text.h"

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

namespace {

const char *const MUSIC_PATH = "data/music/current.mod";
const int STATUS_FONT_SIZE = 12;
const int STATUS_X = 0;
const int STATUS_Y = 0;
const int STATUS_RED = 200;
const int STATUS_GREEN = 20;
const int STATUS_BLUE = 100;

// The sprite table's pictures, in the order they are loaded and released (after the background):
// the cars, then the junctions' tiles.
struct SpriteFile {
    int sprite;
    const char *path;
};
const SpriteFile SPRITE_FILES[SPRITE_COUNT] = {
    {DIR_UP + CAR_SPRITE_BASE, "data/images/carup.png"},
    {DIR_DOWN + CAR_SPRITE_BASE, "data/images/cardown.png"},
    {DIR_LEFT + CAR_SPRITE_BASE, "data/images/carleft.png"},
    {DIR_RIGHT + CAR_SPRITE_BASE, "data/images/carright.png"},
    {SETTING_VERTICAL, "data/images/roadvert.png"},
    {SETTING_HORIZONTAL, "data/images/roadhorz.png"},
};

// The frame waits while it has taken this many milliseconds or fewer.
const uint32_t PACING_WAIT_MS = FRAME_MS - 1;
// The pause looks at one input per pass and then sleeps this long.
const uint32_t PAUSE_POLL_MS = 10;

// Takes every pending input; only button presses and a quit request count.
void handle_events(GameState &game) {
    Input input;
    while (poll_event(&input)) {
        if (input.kind == INPUT_QUIT) {
            end_program();
        }
        if (input.kind != INPUT_PRESS) {
            continue;
        }
        switch (handle_button(game, input.button)) {
        case ACTION_PAUSE:
            pause_game();
            break;
        case ACTION_VOLUME_UP:
            volume_up();
            break;
        case ACTION_VOLUME_DOWN:
            volume_down();
            break;
        case ACTION_NONE:
            break;
        }
    }
}

void draw_playfield(const GameState &game, const GameMedia &media) {
    if (media.background == NULL) {
        // Without its picture the playfield starts black, so no earlier screen or frame shows.
        fill_screen(NULL, 0, 0, 0);
    }
    draw_sprite(media.background, NULL, NULL);
    for (int k = 0; k < JUNCTIONS; k++) {
        const Junction &junction = game.junctions[k];
        draw_sprite_at(media.sprites[junction.setting], junction.rect.x, junction.rect.y);
    }
    // A car that left the screen in this frame's step is drawn too, at its exit position.
    for (int slot = 0; slot < CAR_SLOTS; slot++) {
        const Car &car = game.cars[slot];
        if (game.steppedThisFrame[slot] == 1) {
            draw_sprite_at(media.sprites[car.direction + CAR_SPRITE_BASE], car.x, car.y);
        }
    }
}

void draw_status_line(GameState &game) {
    format_status(game);
    draw_text(STATUS_X, STATUS_Y, game.statusText, STATUS_RED, STATUS_GREEN, STATUS_BLUE);
}

// Sleeps a millisecond at a time until the frame has taken FRAME_MS since its start time.
void wait_for_frame_end(const GameState &game) {
    while (static_cast<uint32_t>(get_ticks() - game.frameStart) <= PACING_WAIT_MS) {
        sleep_ms(1);
    }
}

// Hands the four junctions' tiles to the platform, so that a click on a tile presses its button.
void hand_over_tiles(const GameState &game) {
    ClickRegion tiles[JUNCTIONS];
    for (int k = 0; k < JUNCTIONS; k++) {
        tiles[k].x = game.junctions[k].rect.x;
        tiles[k].y = game.junctions[k].rect.y;
        tiles[k].w = BOX_WIDTH + 1;
        tiles[k].h = BOX_HEIGHT + 1;
        tiles[k].button = junction_button(k);
    }
    set_click_regions(tiles, JUNCTIONS);
}

} // namespace

void pause_game() {
    set_pausable(false);
    pause_music();
    bool paused = true;
    while (paused) {
        Input input;
        if (poll_event(&input)) {
            if (input.kind == INPUT_QUIT) {
                end_program();
            }
            paused = !(input.kind == INPUT_PRESS && input.button == BUTTON_START);
        }
        sleep_ms(PAUSE_POLL_MS);
    }
    resume_music();
    set_pausable(true);
}

bool set_up_game(GameState &game, GameMedia &media, int mode) {
    reset_game_fields(game, mode);
    srand(static_cast<unsigned>(time(NULL)));
    media.music = start_music(MUSIC_PATH);
    if (mode != MODE_TIMED && mode != MODE_LIVES) {
        stop_music(media.music);
        media.music = NULL;
        return false;
    }
    set_pausable(true);
    open_font(STATUS_FONT_SIZE);
    media.background = load_sprite("data/images/bg.png");
    for (int k = 0; k < SPRITE_COUNT; k++) {
        media.sprites[SPRITE_FILES[k].sprite] = load_sprite(SPRITE_FILES[k].path);
    }
    puts("Loaded images");
    set_up_roads(game);
    puts("Set up roads");
    clear_cars(game);
    clear_lanes_and_requests(game);
    hand_over_tiles(game);
    return true;
}

void run_frame(GameState &game, const GameMedia &media) {
    handle_events(game);
    update_difficulty(game);
    scan_occupancy(game);
    switch_junctions(game);
    game.frameStart = get_ticks();
    update_cars(game);
    draw_playfield(game, media);
    draw_status_line(game);
    present_screen();
    wait_for_frame_end(game);
    end_frame(game);
}

int tear_down_game(GameState &game, GameMedia &media) {
    set_click_regions(NULL, 0);
    set_pausable(false);
    stop_music(media.music);
    media.music = NULL;
    free_sprite(media.background);
    media.background = NULL;
    for (int k = 0; k < SPRITE_COUNT; k++) {
        free_sprite(media.sprites[SPRITE_FILES[k].sprite]);
        media.sprites[SPRITE_FILES[k].sprite] = NULL;
    }
    close_font();
    return game.score;
}

int play_game(int mode) {
    GameState game = GameState();
    GameMedia media = GameMedia();
    if (!set_up_game(game, media, mode)) {
        return 0;
    }
    while (game.quit == 0) {
        run_frame(game, media);
    }
    return tear_down_game(game, media);
}
