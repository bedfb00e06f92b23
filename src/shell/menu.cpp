// The menu screen: the last score, and the choice of game or quit.
#include "shell.h"

#include "game_state.h"
#include "platform.h"
#include "screen.h"
#include "text.h"

#include <stdio.h>

static const int SCORE_TEXT_SIZE = 20;
static const int MENU_FONT_SIZE = 15;

// The three choices' rows on the menu picture (drawn by tools/make_images.py), each clicked as
// its button.
static const ClickRegion MENU_ROWS[] = {
    {8, 186, 304, 17, BUTTON_B},
    {8, 203, 304, 17, BUTTON_Y},
    {8, 220, 304, 17, BUTTON_SELECT},
};
static const int MENU_ROW_COUNT = sizeof MENU_ROWS / sizeof MENU_ROWS[0];

int menu_rows(const ClickRegion **rows) {
    *rows = MENU_ROWS;
    return MENU_ROW_COUNT;
}

int run_menu(int lastScore) {
    int done = 0;
    int quit = 0;
    int mode = 0;
    SDL_Surface *picture = load_sprite("data/images/menu.png");
    draw_sprite(picture, NULL, NULL);
    if (lastScore > 0) {
        char text[SCORE_TEXT_SIZE];
        open_font(MENU_FONT_SIZE);
        snprintf(text, sizeof text, "Score: %d", lastScore);
        draw_text(100, 30, text, 255, 255, 0);
        close_font();
    }
    // The rows take clicks before the menu shows, so that none made once it shows is lost.
    set_click_regions(MENU_ROWS, MENU_ROW_COUNT);
    present_screen();
    while (!done) {
        Input input;
        while (poll_event(&input)) {
            if (input.kind == INPUT_QUIT) {
                end_program();
            }
            bool pressed = input.kind == INPUT_PRESS;
            if (pressed && input.button == BUTTON_B) {
                done = 1;
                mode = MODE_TIMED;
            }
            if (pressed && input.button == BUTTON_Y) {
                done = 1;
                mode = MODE_LIVES;
            }
            if (pressed && input.button == BUTTON_SELECT) {
                done = 1;
                quit = 1;
            }
        }
        sleep_ms(10);
    }
    set_click_regions(NULL, 0);
    free_sprite(picture);
    return quit ? -1 : mode;
}
