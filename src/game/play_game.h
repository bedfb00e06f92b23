// One game from set-up to final score: the frame loop that runs the rules and draws them.
#ifndef CROSSINGS_PLAY_GAME_H
#define CROSSINGS_PLAY_GAME_H

#include "game_state.h"

// Sets up a game in the given mode: fields, random seed, music, font, images, roads, cars.
// Returns false, with the music stopped again and nothing else loaded, for a mode that is
// neither MODE_TIMED nor MODE_LIVES; then no frame may run and no teardown follows.
bool set_up_game(GameState &game, int mode);

// Runs one whole frame: events, difficulty, crossings, cars, status line, show, pacing, clock.
// A frame in which quit is set still runs to its end.
void run_frame(GameState &game);

// Releases the music, the seven images and the font; returns the score.
int tear_down_game(GameState &game);

// Plays one game (called by the shell once per game) and returns its final score; 0 at once
// for a mode other than MODE_TIMED and MODE_LIVES.
int play_game(int mode);

#endif
