// Test helpers: a virtual SDL 2 joystick, attached in the test's process, read through
// sdl12-compat as the game reads joystick 0, and the fixture that starts the game's SDL with it.
// Needs the program to run on sdl12-compat (ctest puts it first on the library path); on classic
// SDL the cases are skipped. Each case starts SDL with its own pad, so each needs a process of its
// own (ctest runs each alone).
#pragma once

#include "platform.h"
#include "sdl_fixture.h"

#include <dlfcn.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// The few SDL 2 calls that make and drive a virtual joystick, taken from the SDL 2 library that
// sdl12-compat runs on.
struct Sdl2 {
    struct Guid {
        Uint8 data[16];
    };
    int (*initSubSystem)(Uint32);
    int (*attachVirtual)(int type, int axes, int buttons, int hats);
    void *(*open)(int index);
    int (*setButton)(void *joystick, int button, Uint8 value);
    int (*setHat)(void *joystick, int hat, Uint8 value);
    int (*setAxis)(void *joystick, int axis, Sint16 value);
    Guid (*deviceGuid)(int index);
    void (*guidString)(Guid guid, char *text, int size);
    int (*addMapping)(const char *mapping);
    int (*detachVirtual)(int index);
    void (*close)(void *joystick);
};

inline const Uint32 SDL2_INIT_JOYSTICK = 0x200;
inline const int SDL2_JOYSTICK_TYPE_UNKNOWN = 0;

template <typename T> inline void load(void *library, const char *name, T &function) {
    function = reinterpret_cast<T>(dlsym(library, name));
    ASSERT_NE(function, nullptr) << name;
}

inline bool on_sdl12_compat() {
    return SDL_Linked_Version()->patch >= 50;
}

// A pad that SDL 2 knows by a mapping of the kind its controller database holds: eleven buttons
// numbered as Linux numbers an Xbox pad's, and the d-pad as a hat.
inline const char *const XBOX_LIKE_MAPPING =
    "Test Pad,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,guide:b8,"
    "leftstick:b9,rightstick:b10,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,"
    "lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,righttrigger:a5";
inline const int XBOX_LIKE_BUTTONS = 11;

class Pad : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!on_sdl12_compat()) {
            GTEST_SKIP() << "the virtual pad needs sdl12-compat";
        }
        if (get_screen() != nullptr) {
            GTEST_SKIP() << "SDL has started already: each case needs a process of its own";
        }
        // SDL 2 passes pad input only to a program whose window has the focus, unless told.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        unsetenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
        void *library = dlopen("libSDL2-2.0.so.0", RTLD_NOW);
        ASSERT_NE(library, nullptr) << dlerror();
        load(library, "SDL_InitSubSystem", sdl2.initSubSystem);
        load(library, "SDL_JoystickAttachVirtual", sdl2.attachVirtual);
        load(library, "SDL_JoystickOpen", sdl2.open);
        load(library, "SDL_JoystickSetVirtualButton", sdl2.setButton);
        load(library, "SDL_JoystickSetVirtualHat", sdl2.setHat);
        load(library, "SDL_JoystickSetVirtualAxis", sdl2.setAxis);
        load(library, "SDL_JoystickGetDeviceGUID", sdl2.deviceGuid);
        load(library, "SDL_JoystickGetGUIDString", sdl2.guidString);
        load(library, "SDL_GameControllerAddMapping", sdl2.addMapping);
        load(library, "SDL_JoystickDetachVirtual", sdl2.detachVirtual);
        load(library, "SDL_JoystickClose", sdl2.close);
        // A virtual pad needs SDL 2's joysticks, which a player's system has as soon as a pad is
        // there; the game-controller subsystem is the game's to start, so it is left alone here.
        ASSERT_EQ(sdl2.initSubSystem(SDL2_INIT_JOYSTICK), 0);
    }

    // Attaches a plain virtual joystick (before SDL 1.2 starts, or while the game runs), and
    // mapping, when given, makes it a game controller SDL 2 knows.
    void attach(int buttons, int hats, const char *mapping) {
        int index = sdl2.attachVirtual(SDL2_JOYSTICK_TYPE_UNKNOWN, 6, buttons, hats);
        ASSERT_GE(index, 0);
        if (mapping != nullptr) {
            char guid[33];
            sdl2.guidString(sdl2.deviceGuid(index), guid, sizeof guid);
            // Mappings name a pad's kind, not the check value that SDL 2 puts in bytes 2 and 3.
            std::string kind(guid);
            kind.replace(4, 4, "0000");
            // 1 when added, 0 when the same pad plugged in again finds it there.
            ASSERT_GE(sdl2.addMapping((kind + "," + mapping).c_str()), 0);
        }
        joystick = sdl2.open(index);
        ASSERT_NE(joystick, nullptr);
    }

    void start_game_sdl() {
        start_sdl_screen();
        Input input;
        while (poll_event(&input)) {
        }
    }

    // Unplugs the pad attached last.
    void detach() {
        sdl2.close(joystick);
        joystick = nullptr;
        ASSERT_EQ(sdl2.detachVirtual(0), 0);
    }

    // Presses and releases each of the pad's first count buttons: each must come as it is.
    void expect_buttons_as_they_come(int count);

    // Presses and releases each button of the Xbox-like pad and moves its d-pad: each acts as the
    // console's button of its name.
    void expect_buttons_by_name();

    Sdl2 sdl2 = {};
    void *joystick = nullptr;
};

struct Seen {
    int type;
    int button;
    bool operator==(const Seen &other) const {
        return type == other.type && button == other.button;
    }
};

inline std::ostream &operator<<(std::ostream &out, const Seen &seen) {
    return out << (seen.type == INPUT_PRESS ? "down " : "up ") << seen.button;
}

// The pad's button events after SDL 2 has had a moment to pass the change on.
inline std::vector<Seen> poll_pad() {
    SDL_Delay(20);
    std::vector<Seen> seen;
    Input input;
    while (poll_event(&input)) {
        if (input.kind == INPUT_PRESS || input.kind == INPUT_RELEASE) {
            seen.push_back({input.kind, input.button});
        }
    }
    return seen;
}

inline Seen down(int button) {
    return {INPUT_PRESS, button};
}

inline Seen up(int button) {
    return {INPUT_RELEASE, button};
}

inline void Pad::expect_buttons_as_they_come(int count) {
    for (int raw = 0; raw < count; raw++) {
        sdl2.setButton(joystick, raw, 1);
        EXPECT_EQ(poll_pad(), std::vector<Seen>{down(raw)}) << "button " << raw;
        sdl2.setButton(joystick, raw, 0);
        EXPECT_EQ(poll_pad(), std::vector<Seen>{up(raw)}) << "button " << raw;
    }
}

struct ButtonCase {
    const char *name;
    int raw;
    int button;
};

// The pad's own numbers, the name SDL 2's mapping gives each, and the console's button of that
// name (-1: none).
inline const ButtonCase XBOX_LIKE_BUTTON_CASES[] = {
    {"A", 0, BUTTON_A},
    {"B", 1, BUTTON_B},
    {"X", 2, BUTTON_X},
    {"Y", 3, BUTTON_Y},
    {"left shoulder", 4, BUTTON_L},
    {"right shoulder", 5, BUTTON_R},
    {"Back", 6, BUTTON_SELECT},
    {"Start", 7, BUTTON_START},
    {"Guide", 8, -1},
    {"left stick", 9, BUTTON_STICK},
    {"right stick", 10, -1},
};

inline void Pad::expect_buttons_by_name() {
    for (const ButtonCase &c : XBOX_LIKE_BUTTON_CASES) {
        std::vector<Seen> pressed, released;
        if (c.button >= 0) {
            pressed.push_back(down(c.button));
            released.push_back(up(c.button));
        }
        sdl2.setButton(joystick, c.raw, 1);
        EXPECT_EQ(poll_pad(), pressed) << c.name;
        sdl2.setButton(joystick, c.raw, 0);
        EXPECT_EQ(poll_pad(), released) << c.name;
    }
    sdl2.setHat(joystick, 0, SDL_HAT_LEFTUP);
    EXPECT_EQ(poll_pad(), std::vector<Seen>{down(BUTTON_UP_LEFT)});
    sdl2.setHat(joystick, 0, SDL_HAT_CENTERED);
    EXPECT_EQ(poll_pad(), std::vector<Seen>{up(BUTTON_UP_LEFT)});
}
