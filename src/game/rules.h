// The rules of one game as plain functions on GameState: set-up, buttons, junctions, cars, clock.
#ifndef CROSSINGS_RULES_H
#define CROSSINGS_RULES_H

#include "game_state.h"

// What the frame loop must do after a button press that the rules cannot handle themselves.
enum ButtonAction { ACTION_NONE, ACTION_PAUSE, ACTION_VOLUME_UP, ACTION_VOLUME_DOWN };

// Set-up, called by set_up_game in this order around the loading of media.
void reset_game_fields(GameState &game, int mode);
void set_up_roads(GameState &game);
void clear_cars(GameState &game);
void clear_lanes_and_requests(GameState &game);

// Handles one button-down: toggles a junction's request or sets quit. Returns the media
// action the caller must carry out (pause, volume), ACTION_NONE for everything else.
ButtonAction handle_button(GameState &game, int button);

// The pad button that toggles junction k's request (a click on its tile presses it).
int junction_button(int junction);

// Sets spawnInterval from the score; called once a frame after the events.
void update_difficulty(GameState &game);

// Marks every junction whose box holds some car's test point.
void scan_occupancy(GameState &game);

// Flips every requested junction that the scan found empty, then clears all occupied flags.
void switch_junctions(GameState &game);

// Creates a car in the slot when it is free, a car is due and none was made this frame.
void spawn_car(GameState &game, int slot);

// Moves the car in an active slot one pixel: stop lines, exit and the queue behind others.
void move_car(GameState &game, int slot);

// The cars' step of a frame, slot by slot from 0 to 29: creates a car in a free slot when one is
// due (spawn_car) and moves each car on the road (move_car), each against the others as they
// stand at that moment. Draws nothing: it marks in steppedThisFrame the slots whose car took a
// step, which the frame then draws, a car that left the screen in its step included.
void update_cars(GameState &game);

// Writes the status line for the mode into statusText.
void format_status(GameState &game);

// Counts the frame, runs the clock or the lives test (either may set quit) and allows the next
// frame's car; called after the frame has been shown and paced.
void end_frame(GameState &game);

#endif
