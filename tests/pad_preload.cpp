// A gamepad for the end-to-end test, preloaded into the game's process: virtual SDL 2 joysticks
// with the eleven buttons and the hat of an Xbox pad, one attached as the process starts, before
// the game starts SDL, and more plugged in, pressed and unplugged while it runs, as the test
// writes lines to the FIFO named by CROSSINGS_PAD_CONTROL:
//   attach              plugs in one more pad (pads are numbered from 0 in the order they came)
//   button PAD RAW 0|1  lets go of or presses the pad's button RAW
//   hat PAD VALUE       moves the pad's d-pad (SDL's hat value)
//   detach PAD          unplugs the pad
//   await PAD           waits until the game has opened the pad as its game controller and has
//                       let go of every pad unplugged before
// It starts no SDL subsystem: the joysticks are the game's to start, through sdl12-compat, and
// the game-controller subsystem is the game's to start too. Nor does it tell SDL 2 the pads'
// mapping: the test gives it as a player does, in SDL_GAMECONTROLLERCONFIG.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// The SDL 2 calls that make and drive a virtual joystick.
struct Sdl2 {
    int (*attachVirtual)(int type, int axes, int buttons, int hats);
    int (*detachVirtual)(int index);
    int (*count)();
    std::int32_t (*instance)(int index);
    void *(*open)(int index);
    void (*close)(void *joystick);
    int (*setButton)(void *joystick, int button, std::uint8_t value);
    int (*setHat)(void *joystick, int hat, std::uint8_t value);
    std::uint8_t (*getButton)(void *joystick, int button);
    std::uint8_t (*getHat)(void *joystick, int hat);
    void *(*controllerFromInstance)(std::int32_t instance);
};

const int BUTTONS = 11;
const int AXES = 6;
const int HATS = 1;
const int JOYSTICK_TYPE_UNKNOWN = 0;

struct VirtualPad {
    std::int32_t instance;
    void *joystick;
    bool unplugged;
};

// Plain data only: the constructor below may run before the library's own static constructors.
const size_t MAX_PADS = 8;
Sdl2 sdl2;
VirtualPad pads[MAX_PADS];
size_t padCount = 0;

void fail(const std::string &what) {
    std::fprintf(stderr, "pad_preload: %s\n", what.c_str());
    std::_Exit(99);
}

template <typename T> void take(void *library, const char *name, T &call) {
    void *symbol = dlsym(library, name);
    if (symbol == nullptr) {
        fail(std::string("no ") + name);
    }
    std::memcpy(&call, &symbol, sizeof symbol);
}

// The pad's place in SDL 2's list now; -1 when it is not there.
int device_index(const VirtualPad &pad) {
    for (int index = 0; index < sdl2.count(); index++) {
        if (sdl2.instance(index) == pad.instance) {
            return index;
        }
    }
    return -1;
}

void attach() {
    int index = sdl2.attachVirtual(JOYSTICK_TYPE_UNKNOWN, AXES, BUTTONS, HATS);
    if (index < 0) {
        fail("cannot attach a virtual joystick");
    }
    if (padCount == MAX_PADS) {
        fail("too many pads");
    }
    pads[padCount++] = {sdl2.instance(index), nullptr, false};
}

// The pad, opened on first use: SDL 2 sets a virtual pad's state only through an open joystick,
// and opens none before the game has started its joysticks.
void *joystick_of(size_t pad) {
    if (pad >= padCount) {
        fail("no pad " + std::to_string(pad));
    }
    if (pads[pad].joystick == nullptr) {
        int index = device_index(pads[pad]);
        pads[pad].joystick = index >= 0 ? sdl2.open(index) : nullptr;
        if (pads[pad].joystick == nullptr) {
            fail("cannot open pad " + std::to_string(pad));
        }
    }
    return pads[pad].joystick;
}

void detach(size_t pad) {
    void *joystick = joystick_of(pad);
    int index = device_index(pads[pad]);
    sdl2.close(joystick);
    pads[pad].joystick = nullptr;
    if (index < 0 || sdl2.detachVirtual(index) != 0) {
        fail("cannot detach pad " + std::to_string(pad));
    }
    pads[pad].unplugged = true;
}

// Whether the game has taken in the pads as they are now, with pad among them: sdl12-compat
// opens every pad as a game controller each time the game starts its joysticks, so pad's
// controller is there from the start after it was plugged in; the game has opened its pads
// afresh since the last unplugging once no unplugged pad's controller is left. Until then
// sdl12-compat drops a press of pad, which it does not count as opened by the game.
bool game_took_pads(size_t pad) {
    for (size_t other = 0; other < padCount; other++) {
        if (pads[other].unplugged && sdl2.controllerFromInstance(pads[other].instance) != nullptr) {
            return false;
        }
    }
    return sdl2.controllerFromInstance(pads[pad].instance) != nullptr;
}

// Waits until read() gives value: the game's SDL has taken a pad's new state in, as it does when
// the game polls its events, so that a release and the next press never fall between two of its
// polls (which would make no event at all); or the game has opened a pad.
template <typename Read, typename Value>
void wait_taken(Read read, Value value, const std::string &line) {
    const int LIMIT_MS = 30000;
    for (int waited = 0; read() != value; waited++) {
        if (waited == LIMIT_MS) {
            fail("the game did not take in: " + line);
        }
        usleep(1000);
    }
}

void run_command(const std::string &line) {
    std::istringstream words(line);
    std::string verb;
    size_t pad = 0;
    int first = 0, second = 0;
    words >> verb;
    if (verb == "attach") {
        attach();
    } else if (verb == "button" && words >> pad >> first >> second) {
        void *joystick = joystick_of(pad);
        sdl2.setButton(joystick, first, static_cast<std::uint8_t>(second));
        wait_taken([&] { return sdl2.getButton(joystick, first); },
                   static_cast<std::uint8_t>(second), line);
    } else if (verb == "hat" && words >> pad >> first) {
        void *joystick = joystick_of(pad);
        sdl2.setHat(joystick, 0, static_cast<std::uint8_t>(first));
        wait_taken([&] { return sdl2.getHat(joystick, 0); }, static_cast<std::uint8_t>(first),
                   line);
    } else if (verb == "detach" && words >> pad) {
        detach(pad);
    } else if (verb == "await" && words >> pad && pad < padCount) {
        wait_taken([&] { return game_took_pads(pad); }, true, line);
    } else {
        fail("unknown command: " + line);
    }
}

void follow_commands(std::string path) {
    std::ifstream control(path);
    std::string line;
    while (std::getline(control, line)) {
        run_command(line);
    }
}

// Whether this process is the game's program, and not the crossings command's shell before it.
bool in_game_program() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return false;
    }
    path[length] = '\0';
    const char *name = std::strrchr(path, '/');
    return std::strcmp(name != nullptr ? name + 1 : path, "crossings") == 0;
}

__attribute__((constructor)) void plug_in_first_pad() {
    const char *control = std::getenv("CROSSINGS_PAD_CONTROL");
    if (control == nullptr || !in_game_program()) {
        return;
    }
    void *library = dlopen("libSDL2-2.0.so.0", RTLD_NOW);
    if (library == nullptr) {
        fail(dlerror());
    }
    take(library, "SDL_JoystickAttachVirtual", sdl2.attachVirtual);
    take(library, "SDL_JoystickDetachVirtual", sdl2.detachVirtual);
    take(library, "SDL_NumJoysticks", sdl2.count);
    take(library, "SDL_JoystickGetDeviceInstanceID", sdl2.instance);
    take(library, "SDL_JoystickOpen", sdl2.open);
    take(library, "SDL_JoystickClose", sdl2.close);
    take(library, "SDL_JoystickSetVirtualButton", sdl2.setButton);
    take(library, "SDL_JoystickSetVirtualHat", sdl2.setHat);
    take(library, "SDL_JoystickGetButton", sdl2.getButton);
    take(library, "SDL_JoystickGetHat", sdl2.getHat);
    take(library, "SDL_GameControllerFromInstanceID", sdl2.controllerFromInstance);
    attach();
    // The program replaces itself with its launcher at the end; the reader goes with it.
    std::thread(follow_commands, std::string(control)).detach();
}

} // namespace
