// Entry point of crossings: start-up, the splash, then menu and game in turn until quit.
#include "platform.h"
#include "play_game.h"
#include "shell.h"

#include <stdio.h>

int main(int, char **) {
    int lastScore = -1;
    protect_standard_streams();
    // One line at a time, so the progress lines show as they happen even through a pipe.
    setvbuf(stdout, NULL, _IOLBF, 0);
    if (init_all() == -1) {
        puts("Init error");
        return 1;
    }
    set_quit_handler(quit_program);
    show_splash();
    for (;;) {
        int choice = run_menu(lastScore);
        if (choice == -1) {
            break;
        }
        puts("Starting game");
        lastScore = play_game(choice);
    }
    shutdown_and_launch_menu();
    return 0;
}
