// The frame loop of one game: set-up, the fourteen steps of a frame, teardown.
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

// A car's sprite is sprites[direction + CAR_SPRITE_BASE]; a crossing's is sprites[setting].
const int CAR_SPRITE_BASE = 2;

// The frame waits while it has taken this many milliseconds or fewer.
const Uint32 PACING_WAIT_MS = FRAME_MS - 1;

// Takes every pending event; only button presses count.
void handle_events(GameState &game) {
    SDL_Event event;
    while (poll_event(&event)) {
        if (event.type != SDL_JOYBUTTONDOWN) {
            continue;
        }
        switch (handle_button(game, event.jbutton.button)) {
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

void draw_junctions(GameState &game) {
    for (int k = 0; k < JUNCTIONS; k++) {
        const Junction &junction = game.junctions[k];
        draw_sprite_at(game.sprites[junction.setting], junction.rect.x, junction.rect.y);
    }
}

// Hands the four crossing tiles to the platform, so that a click on a tile presses its button.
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

void draw_car(GameState &game, const Car &car) {
    draw_sprite_at(game.sprites[car.direction + CAR_SPRITE_BASE], car.x, car.y);
}

} // namespace

bool set_up_game(GameState &game, int mode) {
    reset_game_fields(game, mode);
    srand(static_cast<unsigned>(time(NULL)));
    game.music = start_music(MUSIC_PATH);
    if (mode != MODE_TIMED && mode != MODE_LIVES) {
        stop_music(game.music);
        game.music = NULL;
        return false;
    }
    open_font(STATUS_FONT_SIZE);
    game.background = load_sprite("data/images/bg.png");
    game.sprites[DIR_UP + CAR_SPRITE_BASE] = load_sprite("data/images/carup.png");
    game.sprites[DIR_DOWN + CAR_SPRITE_BASE] = load_sprite("data/images/cardown.png");
    game.sprites[DIR_LEFT + CAR_SPRITE_BASE] = load_sprite("data/images/carleft.png");
    game.sprites[DIR_RIGHT + CAR_SPRITE_BASE] = load_sprite("data/images/carright.png");
    game.sprites[SETTING_VERTICAL] = load_sprite("data/images/roadvert.png");
    game.sprites[SETTING_HORIZONTAL] = load_sprite("data/images/roadhorz.png");
    puts("Loaded images");
    set_up_roads(game);
    puts("Set up roads");
    clear_cars(game);
    clear_lanes_and_requests(game);
    hand_over_tiles(game);
    return true;
}

void run_frame(GameState &game) {
    handle_events(game);
    update_difficulty(game);
    scan_occupancy(game);
    switch_junctions(game);
    game.frameStart = get_ticks();
    if (game.background == NULL) {
        // Without its picture the playfield starts black, so no earlier screen or frame shows.
        fill_screen(NULL, 0, 0, 0);
    }
    draw_sprite(game.background, NULL, NULL);
    draw_junctions(game);
    for (int slot = 0; slot < CAR_SLOTS; slot++) {
        spawn_car(game, slot);
        if (game.cars[slot].active == 1) {
            move_car(game, slot);
            draw_car(game, game.cars[slot]);
        }
    }
    format_status(game);
    draw_text(STATUS_X, STATUS_Y, game.statusText, STATUS_RED, STATUS_GREEN, STATUS_BLUE);
    present_screen();
    while (static_cast<Uint32>(get_ticks() - game.frameStart) <= PACING_WAIT_MS) {
        sleep_ms(1);
    }
    end_frame(game);
}

int tear_down_game(GameState &game) {
    set_click_regions(NULL, 0);
    stop_music(game.music);
    game.music = NULL;
    free_sprite(game.background);
    free_sprite(game.sprites[DIR_UP + CAR_SPRITE_BASE]);
    free_sprite(game.sprites[DIR_DOWN + CAR_SPRITE_BASE]);
    free_sprite(game.sprites[DIR_LEFT + CAR_SPRITE_BASE]);
    free_sprite(game.sprites[DIR_RIGHT + CAR_SPRITE_BASE]);
    free_sprite(game.sprites[SETTING_VERTICAL]);
    free_sprite(game.sprites[SETTING_HORIZONTAL]);
    game.background = NULL;
    for (int k = 0; k < SPRITE_COUNT; k++) {
        game.sprites[k] = NULL;
    }
    close_font();
    return game.score;
}

int play_game(int mode) {
    GameState game = GameState();
    if (!set_up_game(game, mode)) {
        return 0;
    }
    while (game.quit == 0) {
        run_frame(game);
    }
    return tear_down_game(game);
}
