// The console's side of the platform driver: SDL as it comes and the screen as it is.
#include "host.h"

void set_sdl_defaults() {}

void set_window_scale(int, int) {}
