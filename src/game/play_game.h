// One game from set-up to final score: the frame loop that runs the rules and draws them.
#ifndef CROSSINGS_PLAY_GAME_H
#define CROSSINGS_PLAY_GAME_H

#include "game_state.h"

struct SDL_Surface;
struct _Mix_Music;

// A car's sprite is sprites[direction + CAR_SPRITE_BASE]; a junction's tile is sprites[setting].
static const int CAR_SPRITE_BASE = 2;
static const int SPRITE_COUNT = 6;

// The pictures and the music of one game: loaded by set_up_game, shown by run_frame, released by
// tear_down_game. Any of them is null when its file could not be loaded.
struct GameMedia {
    SDL_Surface *background;
    SDL_Surface *sprites[SPRITE_COUNT];
    _Mix_Music *music;
};

// Sets up a game in the given mode: fields, random seed, music, font, images, roads, cars.
// Returns false, with the music stopped again and nothing else loaded, for a mode that is
// neither MODE_TIMED nor MODE_LIVES; then no frame may run and no teardown follows.
bool set_up_game(GameState &game, GameMedia &media, int mode);

// Runs one whole frame: events, difficulty, junctions, cars, drawing, status line, show, pacing,
// clock. A frame in which quit is set still runs to its end.
void run_frame(GameState &game, const GameMedia &media);

// The pause, which the frame's events start on Start: holds the game, with the music stopped,
// until Start is pressed again; every other input meanwhile is taken and dropped, one every
// 10 ms.
void pause_game();

// Releases the music, the seven images and the font; returns the score.
int tear_down_game(GameState &game, GameMedia &media);

// Plays one game (called by the shell once per game) and returns its final score; 0 at once
// for a mode other than MODE_TIMED and MODE_LIVES.
int play_game(int mode);

#endif
