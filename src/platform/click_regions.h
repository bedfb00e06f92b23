// The click regions of the screen now showing, shared by the platform drivers.
#ifndef CROSSINGS_CLICK_REGIONS_H
#define CROSSINGS_CLICK_REGIONS_H

#include "game_words.h"

// Keeps a copy of the first MAX_CLICK_REGIONS regions, replacing the ones kept before.
void store_click_regions(const ClickRegion *regions, int count);

// The button of the first kept region that holds the screen point (x, y), or -1.
int click_button_at(int x, int y);

// Points *regions at the kept regions and returns how many there are.
int kept_click_regions(const ClickRegion **regions);

#endif
