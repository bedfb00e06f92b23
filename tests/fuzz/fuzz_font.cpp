// Fuzz target: a font file, opened at the menu's and the status line's sizes as the game opens
// it, and the lines they show drawn with it.
#include "data_fuzz.h"

#include "text.h"

namespace {

const int MENU_SIZE = 15;
const int STATUS_SIZE = 12;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    start_data_fuzz();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    write_data_file("data/font/font.ttf", data, size);
    open_font(MENU_SIZE);
    draw_text(130, 200, "Score: 123", 255, 255, 0);
    close_font();
    open_font(STATUS_SIZE);
    draw_text(0, 0, "Score: 45   Time Remaining: 60", 255, 255, 255);
    draw_text(0, 0, "Score: 0   Lives Remaining: 10", 255, 255, 255);
    close_font();
    return 0;
}
