// The click regions of the screen now showing, shared by the platform drivers.
#include "click_regions.h"

// The driver's own state: the regions of the screen now showing.
static ClickRegion kept[MAX_CLICK_REGIONS];
static int keptCount = 0;

void store_click_regions(const ClickRegion *regions, int count) {
    keptCount = 0;
    for (int k = 0; k < count && k < MAX_CLICK_REGIONS; k++) {
        kept[keptCount++] = regions[k];
    }
}

int click_button_at(int x, int y) {
    for (int k = 0; k < keptCount; k++) {
        const ClickRegion &region = kept[k];
        if (x >= region.x && x < region.x + region.w && y >= region.y && y < region.y + region.h) {
            return region.button;
        }
    }
    return -1;
}

int kept_click_regions(const ClickRegion **regions) {
    *regions = kept;
    return keptCount;
}
