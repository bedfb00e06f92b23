// Test helpers: SDL under the dummy drivers with a real 320x240x16 screen, and pixel reads.
#pragma once

#include "screen.h"
#include "shell.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdlib>
#include <gtest/gtest.h>

inline void stop_sdl() {
    Mix_CloseAudio();
    SDL_Quit();
}

// Starts SDL, the font engine and the screen as the program does (and the mixer when withAudio),
// once for the whole test program.
inline void start_sdl_screen(bool withAudio = false) {
    if (get_screen() != nullptr) {
        return;
    }
    ASSERT_EQ(init_sdl(), 0);
    // Close the mixer and SDL before the program ends, so no audio thread outlives them.
    std::atexit(stop_sdl);
    ASSERT_EQ(create_screen(), 0);
    if (withAudio) {
        init_audio();
        ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the mixer did not open";
    }
}

// Drops whatever is waiting in SDL's event queue.
inline void drain_sdl_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

inline SDL_Event sdl_button_event(int button, bool down = true) {
    SDL_Event event = {};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

inline void push_sdl_button(int button, bool down = true) {
    SDL_Event event = sdl_button_event(button, down);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

inline Uint16 screen_pixel(int x, int y) {
    SDL_Surface *surface = get_screen();
    SDL_LockSurface(surface);
    Uint16 pixel = static_cast<Uint16 *>(surface->pixels)[y * surface->pitch / 2 + x];
    SDL_UnlockSurface(surface);
    return pixel;
}

inline Uint16 screen_colour(int red, int green, int blue) {
    return static_cast<Uint16>(SDL_MapRGB(get_screen()->format, static_cast<Uint8>(red),
                                          static_cast<Uint8>(green), static_cast<Uint8>(blue)));
}

// Counts the pixels of the given colour in the rectangle x0 <= x < x1, y0 <= y < y1.
inline int count_pixels(int x0, int y0, int x1, int y1, Uint16 colour) {
    int count = 0;
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            count += screen_pixel(x, y) == colour;
        }
    }
    return count;
}
