// The program shell: start-up, the splash and menu screens, shut-down.
#ifndef CROSSINGS_SHELL_H
#define CROSSINGS_SHELL_H

// Called by main before anything else: ignores SIGPIPE, so a reader of standard output that
// goes away stops nothing, and opens /dev/null onto whichever of standard input, output and
// error is closed, so that nothing opened later (SDL's X connection) takes its place.
void protect_standard_streams();

// Starts SDL, the joystick, the font engine, the screen and the mixer at the master volume, in
// that order.
// Returns 0, or -1 at the first failure (nothing started is undone). When SDL_VIDEODRIVER is
// unset, a video driver that SDL falls back on for want of a display (its text-mode ones, SDL
// 2's offscreen one under sdl12-compat) is such a failure, as no display is (start_system).
int init_all();
int init_sdl();
int create_screen();
int init_audio();

// Closes the mixer and SDL and hands over to the console's launcher; returns only when the
// launcher cannot be started.
void shutdown_and_launch_menu();

// The end of the program from any screen: shut down, try the launcher, exit with status 0.
// Does not return.
void quit_program();

void show_splash();

// Shows the menu (with lastScore when it is above 0) and waits for a choice:
// returns MODE_TIMED, MODE_LIVES or -1 for quit.
int run_menu(int lastScore);

#endif
