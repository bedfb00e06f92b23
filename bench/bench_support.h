// Shared set-up of the benchmarks: SDL on its dummy drivers with the real 320x240x16 screen, and a
// timed game whose thirty car slots are all on the road.
#pragma once

#include "play_game.h"

#include <ctime>

// Picks SDL's dummy video and audio drivers unless the environment names others.
void use_dummy_drivers();

// The start of the benchmarks of a full road: SDL on the dummy drivers (unless the environment
// names others), the font engine and the 320x240x16 double-buffered screen, then a timed game
// played without a player, the clock held, until every slot has a car (the vertical roads queue
// up at the crossings, the horizontal ones keep flowing). On failure prints why, after the
// program's name, to standard error and returns false.
bool start_full_road(const char *program, GameState &game, GameMedia &media);

// The rule steps of one frame in the frame loop's order, without drawing, showing or pacing.
void run_rules_frame(GameState &game);

int active_cars(const GameState &game);

// CPU seconds the whole process (all its threads) has used so far.
double cpu_seconds();

// Seconds between two readings of a clock.
double seconds_between(const timespec &from, const timespec &to);
