// The desktop host: the window, its scale and fullscreen at a whole scale (and whole pixels where
// the window is the whole screen), sdl12-compat's sharp scaling and game-controller layout for
// gamepads, set unless the user set them, pads plugged in while the game runs, the start again on
// classic SDL where sdl12-compat sets no video mode, and the mouse pointer. Its keys, pad and
// clock are SDL's own (platform_sdl.cpp). The desktop's size comes from SDL 1.2.10 and newer, so
// this file stays out of the console build.
#include "host.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char *const SCALE_METHOD = "SDL12COMPAT_SCALE_METHOD";
static const char *const WINDOW_SCALING = "SDL12COMPAT_WINDOW_SCALING";
static const char *const GAME_CONTROLLERS = "SDL12COMPAT_USE_GAME_CONTROLLERS";
// Set by the crossings command to the folder of sdl12-compat when it alone chose the library path.
static const char *const CLASSIC_FALLBACK = "CROSSINGS_CLASSIC_SDL_FALLBACK";
static const char *const LIBRARY_PATH = "LD_LIBRARY_PATH";
static const char *const OWN_PROGRAM = "/proc/self/exe";

// sdl12-compat numbers itself 1.2.50 and up; classic SDL 1.2 ended at 1.2.15.
static const int FIRST_COMPAT_PATCH = 50;

// Room a window needs beside its picture: its frame, its title bar and the desktop's panels.
static const int WINDOW_ROOM_X = 16;
static const int WINDOW_ROOM_Y = 80;

// The largest scale chosen for the player: without a GPU, SDL 2's renderer spends CPU time on
// every window pixel, so a 1600x1200 frame costs about 1.4 times a 1280x960 one and an 8x frame
// 3.6 times, too much for a 25 ms frame on a busy machine (bench/RESULTS.md). A scale of the
// player's own in SDL12COMPAT_WINDOW_SCALING may be larger.
static const int MAX_WINDOW_SCALE = 5;

// Room for the program's own path.
static const size_t PATH_MAX_SIZE = 4096;

// sdl12-compat runs on this SDL 2, which follows pads as they come and go.
static const char *const SDL2_LIBRARY = "libSDL2-2.0.so.0";
// SDL 2's flag for its game-controller subsystem.
static const Uint32 SDL2_INIT_GAMECONTROLLER = 0x2000;
static const char *const XLIB_LIBRARY = "libX11.so.6";
// SDL 2's name for its KMS/DRM video driver, its hint that names the renderer, and the renderer
// that draws there.
static const char *const KMSDRM_DRIVER = "KMSDRM";
static const char *const RENDER_DRIVER_HINT = "SDL_RENDER_DRIVER";
static const char *const KMSDRM_RENDERER = "opengles2";
// SDL 2's number for itself in its window information, and its number for an X window there.
static const Uint8 SDL2_MAJOR = 2;
static const int SDL2_SYSTEM_X11 = 2;

// SDL 2 numbers its windows from 1 in the order they are made; sdl12-compat makes one for the
// video mode, and a few more at most when the mode is set again.
static const Uint32 MAX_SDL2_WINDOW_ID = 16;

// The driver's own state: whether the window's scale and the game-controller layout are our
// defaults rather than the user's choice; SDL 2's list of pads, and the pads it listed when
// joystick 0 was last opened (how many, and the newest one's instance number, which SDL 2 never
// gives twice).
static bool scaleIsOurs = false;
static bool layoutIsOurs = false;
static int (*sdl2PadCount)() = NULL;
static Sint32 (*sdl2PadInstance)(int index) = NULL;
static int openedPadCount = 0;
static Sint32 openedNewestPad = -1;

// SDL 2's calls for the renderer that sdl12-compat shows the screen through, looked up when
// fullscreen is first turned on; null on classic SDL.
struct Sdl2Renderer;
struct Sdl2Window;
// SDL 2's description of a display mode, of which only the size is read.
struct Sdl2DisplayMode {
    Uint32 format;
    int w;
    int h;
    int refreshRate;
    void *driverData;
};
static bool sdl2RendererLooked = false;
static Sdl2Window *(*sdl2WindowFromId)(Uint32 id) = NULL;
static Sdl2Renderer *(*sdl2WindowRenderer)(Sdl2Window *window) = NULL;
static int (*sdl2SetIntegerScale)(Sdl2Renderer *renderer, int enable) = NULL;
static void (*sdl2WindowSize)(Sdl2Window *window, int *width, int *height) = NULL;
static int (*sdl2WindowDisplay)(Sdl2Window *window) = NULL;
static int (*sdl2DesktopMode)(int display, Sdl2DisplayMode *mode) = NULL;

// How often the window looks at the size of its X screen: SDL 2 keeps the desktop's size of
// start-up and tells nothing when RandR changes it.
static const Uint32 SCREEN_CHECK_MS = 500;

// What SDL 2's window information holds for an X window, as far as it is read here: SDL 2's
// version, its kind of window system, then the X display and window.
struct Sdl2WindowSystem {
    Uint8 major;
    Uint8 minor;
    Uint8 patch;
    int subsystem;
    union {
        struct {
            void *display;
            unsigned long window;
        } x11;
        Uint8 room[64];
    } info;
};

// The calls that follow the X screen's size, looked up on the first check; null on classic SDL
// or away from X. The window's picture size and the scale chosen at start-up; the screen's size
// at the last check, and the time of that check.
static bool screenCallsLooked = false;
static int (*sdl2WindowSystem)(Sdl2Window *window, Sdl2WindowSystem *info) = NULL;
static void (*sdl2SetWindowSize)(Sdl2Window *window, int width, int height) = NULL;
static void (*sdl2GetWindowPosition)(Sdl2Window *window, int *x, int *y) = NULL;
static void (*sdl2SetWindowPosition)(Sdl2Window *window, int x, int y) = NULL;
static int (*xGetGeometry)(void *display, unsigned long drawable, unsigned long *root, int *x,
                           int *y, unsigned *width, unsigned *height, unsigned *border,
                           unsigned *depth) = NULL;
static int pictureWidth = 0;
static int pictureHeight = 0;
static int startScale = 0;
static int lastScreenWidth = 0;
static int lastScreenHeight = 0;
static Uint32 lastScreenCheck = 0;

static bool on_sdl12_compat() {
    const SDL_version *linked = SDL_Linked_Version();
    return linked->major == 1 && linked->minor == 2 && linked->patch >= FIRST_COMPAT_PATCH;
}

void set_up_host() {
    if (!on_sdl12_compat()) {
        return;
    }
    // Each variable is in the environment before SDL starts its threads, which may read it;
    // afterwards one is only given a new value, which leaves the environment's list in place.
    setenv(SCALE_METHOD, "nearest", 0);
    scaleIsOurs = getenv(WINDOW_SCALING) == NULL;
    setenv(WINDOW_SCALING, "1", 0);
    layoutIsOurs = getenv(GAME_CONTROLLERS) == NULL;
    setenv(GAME_CONTROLLERS, "1", 0);
}

int window_scale(int width, int height, int desktopWidth, int desktopHeight) {
    int across = (desktopWidth - WINDOW_ROOM_X) / width;
    int down = (desktopHeight - WINDOW_ROOM_Y) / height;
    int scale = across < down ? across : down;
    if (scale > MAX_WINDOW_SCALE) {
        return MAX_WINDOW_SCALE;
    }
    return scale > 1 ? scale : 1;
}

// sdl12-compat reads its setting as a number: anything but 0 turns the layout on.
bool joystick_has_controller_layout() {
    const char *layout = getenv(GAME_CONTROLLERS);
    return on_sdl12_compat() && layout != NULL && atoi(layout) != 0;
}

// Copies a symbol of SDL 2 into a function pointer (C++98 casts no object pointer to one);
// returns whether it was there.
template <typename Function>
static bool take_sdl2_call(void *sdl2, const char *name, Function *call) {
    void *symbol = dlsym(sdl2, name);
    if (symbol == NULL) {
        return false;
    }
    memcpy(call, &symbol, sizeof symbol);
    return true;
}

// The SDL 2 that sdl12-compat has loaded; null on classic SDL.
static void *loaded_sdl2() {
    return on_sdl12_compat() ? dlopen(SDL2_LIBRARY, RTLD_NOW | RTLD_NOLOAD) : NULL;
}

// SDL 2's KMS/DRM driver (a handheld's whole screen, with no window system) gives the renderer
// it tries first, desktop OpenGL, a GLES context that shows nothing; its GLES 2 renderer draws.
// Called before the video mode makes the renderer; a renderer named in SDL_RENDER_DRIVER still
// wins, as a hint set here yields to the environment.
static void pick_screen_renderer() {
    void *sdl2 = loaded_sdl2();
    const char *(*currentDriver)() = NULL;
    int (*setHint)(const char *name, const char *value) = NULL;
    if (sdl2 == NULL || !take_sdl2_call(sdl2, "SDL_GetCurrentVideoDriver", &currentDriver) ||
        !take_sdl2_call(sdl2, "SDL_SetHint", &setHint)) {
        return;
    }
    const char *driver = currentDriver();
    if (driver != NULL && strcmp(driver, KMSDRM_DRIVER) == 0) {
        setHint(RENDER_DRIVER_HINT, KMSDRM_RENDERER);
    }
}

// Before the video mode is set, SDL reports the desktop's size, from which the window's scale
// is picked unless the player chose one.
void set_up_window(int width, int height) {
    SDL_WM_SetCaption("crossings", "crossings");
    SDL_EnableKeyRepeat(0, 0);
    pick_screen_renderer();
    if (!scaleIsOurs) {
        return;
    }
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    if (info == NULL || info->current_w <= 0 || info->current_h <= 0) {
        return;
    }
    pictureWidth = width;
    pictureHeight = height;
    startScale = window_scale(width, height, info->current_w, info->current_h);
    char scale[12];
    snprintf(scale, sizeof scale, "%d", startScale);
    setenv(WINDOW_SCALING, scale, 1);
}

// Takes the few calls of SDL 2's joystick list from the SDL 2 that sdl12-compat has loaded;
// without it (classic SDL) they stay null.
static void find_sdl2_pads() {
    if (sdl2PadCount != NULL) {
        return;
    }
    void *sdl2 = loaded_sdl2();
    if (sdl2 == NULL) {
        return;
    }
    if (!take_sdl2_call(sdl2, "SDL_NumJoysticks", &sdl2PadCount) ||
        !take_sdl2_call(sdl2, "SDL_JoystickGetDeviceInstanceID", &sdl2PadInstance)) {
        sdl2PadCount = NULL;
    }
}

// The number of pads SDL 2 lists, and in *newest the largest instance number among them.
static int sdl2_pads(Sint32 *newest) {
    *newest = -1;
    int count = sdl2PadCount();
    for (int i = 0; i < count; i++) {
        Sint32 instance = sdl2PadInstance(i);
        if (instance > *newest) {
            *newest = instance;
        }
    }
    return count;
}

// SDL 2 makes the controller button events, all that sdl12-compat passes on from a pad in the
// game-controller layout, only while its game-controller subsystem runs, and neither SDL 2 nor
// sdl12-compat starts it; so the game does, before it opens the pad.
static void start_sdl2_controllers() {
    void *sdl2 = loaded_sdl2();
    if (sdl2 == NULL) {
        return;
    }
    Uint32 (*wasInit)(Uint32 flags) = NULL;
    int (*initSubSystem)(Uint32 flags) = NULL;
    if (take_sdl2_call(sdl2, "SDL_WasInit", &wasInit) &&
        take_sdl2_call(sdl2, "SDL_InitSubSystem", &initSubSystem) &&
        wasInit(SDL2_INIT_GAMECONTROLLER) == 0) {
        initSubSystem(SDL2_INIT_GAMECONTROLLER);
    }
    dlclose(sdl2);
}

SDL_Joystick *open_joystick() {
    if (layoutIsOurs && joystick_has_controller_layout() && SDL_NumJoysticks() == 0) {
        // The layout hides every pad that SDL 2 does not know as a game controller; look again
        // without it, so that such a pad works with its buttons as they come.
        setenv(GAME_CONTROLLERS, "0", 1);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    }
    find_sdl2_pads();
    if (sdl2PadCount != NULL) {
        openedPadCount = sdl2_pads(&openedNewestPad);
    }
    if (joystick_has_controller_layout()) {
        start_sdl2_controllers();
    }
    return SDL_JoystickOpen(0);
}

bool pads_changed() {
    if (sdl2PadCount == NULL) {
        return false;
    }
    Sint32 newest = -1;
    int count = sdl2_pads(&newest);
    return count != openedPadCount || newest != openedNewestPad;
}

SDL_Joystick *reopen_joystick() {
    if (layoutIsOurs) {
        // The pad now may be a game controller although the one before (or none) was not.
        setenv(GAME_CONTROLLERS, "1", 1);
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    return open_joystick();
}

static void find_sdl2_renderer_calls() {
    if (sdl2RendererLooked) {
        return;
    }
    sdl2RendererLooked = true;
    void *sdl2 = loaded_sdl2();
    if (sdl2 == NULL || !take_sdl2_call(sdl2, "SDL_GetWindowFromID", &sdl2WindowFromId) ||
        !take_sdl2_call(sdl2, "SDL_GetRenderer", &sdl2WindowRenderer) ||
        !take_sdl2_call(sdl2, "SDL_RenderSetIntegerScale", &sdl2SetIntegerScale) ||
        !take_sdl2_call(sdl2, "SDL_GetWindowSize", &sdl2WindowSize) ||
        !take_sdl2_call(sdl2, "SDL_GetWindowDisplayIndex", &sdl2WindowDisplay) ||
        !take_sdl2_call(sdl2, "SDL_GetDesktopDisplayMode", &sdl2DesktopMode)) {
        sdl2SetIntegerScale = NULL;
    }
}

// Whether an SDL 2 window covers its whole display.
static bool covers_display(Sdl2Window *window) {
    int width = 0;
    int height = 0;
    sdl2WindowSize(window, &width, &height);
    Sdl2DisplayMode mode;
    int display = sdl2WindowDisplay(window);
    return display >= 0 && sdl2DesktopMode(display, &mode) == 0 && width == mode.w &&
           height == mode.h;
}

// Turns whole-number scaling on or off for every SDL 2 window that has a renderer (the one
// sdl12-compat shows the video mode in), or only for those that cover their display.
static void set_integer_scale(bool on, bool wholeScreenOnly) {
    find_sdl2_renderer_calls();
    if (sdl2SetIntegerScale == NULL) {
        return;
    }
    for (Uint32 id = 1; id <= MAX_SDL2_WINDOW_ID; id++) {
        Sdl2Window *window = sdl2WindowFromId(id);
        Sdl2Renderer *renderer = window != NULL ? sdl2WindowRenderer(window) : NULL;
        if (renderer != NULL && (!wholeScreenOnly || covers_display(window))) {
            sdl2SetIntegerScale(renderer, on ? 1 : 0);
        }
    }
}

void video_mode_opened() {
    set_integer_scale(true, true);
}

static void find_screen_calls() {
    if (screenCallsLooked) {
        return;
    }
    screenCallsLooked = true;
    find_sdl2_renderer_calls();
    void *sdl2 = loaded_sdl2();
    // SDL 2 has loaded Xlib for its X windows.
    void *xlib = dlopen(XLIB_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    if (sdl2WindowFromId == NULL || sdl2WindowSize == NULL || sdl2 == NULL || xlib == NULL ||
        !take_sdl2_call(sdl2, "SDL_GetWindowWMInfo", &sdl2WindowSystem) ||
        !take_sdl2_call(sdl2, "SDL_SetWindowSize", &sdl2SetWindowSize) ||
        !take_sdl2_call(sdl2, "SDL_GetWindowPosition", &sdl2GetWindowPosition) ||
        !take_sdl2_call(sdl2, "SDL_SetWindowPosition", &sdl2SetWindowPosition) ||
        !take_sdl2_call(xlib, "XGetGeometry", &xGetGeometry)) {
        xGetGeometry = NULL;
    }
}

// SDL 2's window that shows the video mode (the newest with a renderer), or null.
static Sdl2Window *shown_window() {
    Sdl2Window *shown = NULL;
    for (Uint32 id = 1; id <= MAX_SDL2_WINDOW_ID; id++) {
        Sdl2Window *window = sdl2WindowFromId(id);
        if (window != NULL && sdl2WindowRenderer(window) != NULL) {
            shown = window;
        }
    }
    return shown;
}

// The size of the X screen the window is on, as the X server has it now; false where it cannot
// tell.
static bool x_screen_size(Sdl2Window *window, int *width, int *height) {
    Sdl2WindowSystem system;
    memset(&system, 0, sizeof system);
    system.major = SDL2_MAJOR;
    if (!sdl2WindowSystem(window, &system) || system.subsystem != SDL2_SYSTEM_X11) {
        return false;
    }
    unsigned long root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!xGetGeometry(system.info.x11.display, system.info.x11.window, &root, &x, &y, &w, &h,
                      &border, &depth) ||
        !xGetGeometry(system.info.x11.display, root, &root, &x, &y, &w, &h, &border, &depth)) {
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// Sizes the window for a screen that changed size: the largest whole scale that fits it, as at
// start-up, never above the scale of start-up (a screen that grew may have gained a monitor
// beside the window's); the window moves back onto the screen where it would reach past it.
static void fit_window(Sdl2Window *window, int screenWidth, int screenHeight) {
    int scale = window_scale(pictureWidth, pictureHeight, screenWidth, screenHeight);
    if (scale > startScale) {
        scale = startScale;
    }
    int width = pictureWidth * scale;
    int height = pictureHeight * scale;
    int oldWidth = 0, oldHeight = 0;
    sdl2WindowSize(window, &oldWidth, &oldHeight);
    if (width != oldWidth || height != oldHeight) {
        sdl2SetWindowSize(window, width, height);
    }
    int x = 0, y = 0;
    sdl2GetWindowPosition(window, &x, &y);
    if (x < 0 || y < 0 || x + width + WINDOW_ROOM_X > screenWidth ||
        y + height + WINDOW_ROOM_Y > screenHeight) {
        int left = (screenWidth - width) / 2;
        int top = (screenHeight - height) / 2;
        sdl2SetWindowPosition(window, left > 0 ? left : 0, top > 0 ? top : 0);
    }
}

void follow_screen_size() {
    if (!scaleIsOurs || startScale == 0 || SDL_GetTicks() - lastScreenCheck < SCREEN_CHECK_MS) {
        return;
    }
    lastScreenCheck = SDL_GetTicks();
    find_screen_calls();
    SDL_Surface *surface = SDL_GetVideoSurface();
    if (xGetGeometry == NULL || surface == NULL || (surface->flags & SDL_FULLSCREEN) != 0) {
        return;
    }
    Sdl2Window *window = shown_window();
    int width = 0, height = 0;
    if (window == NULL || !x_screen_size(window, &width, &height)) {
        return;
    }
    bool changed = lastScreenWidth != 0 && (width != lastScreenWidth || height != lastScreenHeight);
    lastScreenWidth = width;
    lastScreenHeight = height;
    if (changed) {
        fit_window(window, width, height);
    }
}

// In a window the picture is a whole scale already; whole-number scaling is kept to fullscreen,
// so that a window the player resizes still fills with the picture as before.
void toggle_fullscreen() {
    SDL_Surface *surface = SDL_GetVideoSurface();
    SDL_WM_ToggleFullScreen(surface);
    set_integer_scale(surface != NULL && (surface->flags & SDL_FULLSCREEN) != 0, false);
}

// sdl12-compat sets no video mode where SDL 2 has no renderer for the display (an 8-bit X
// screen), and classic SDL does. The new process starts without the command's library path, so
// it runs on classic SDL and cannot come here again.
void video_mode_refused() {
    const char *chosen = getenv(CLASSIC_FALLBACK);
    const char *path = getenv(LIBRARY_PATH);
    if (!on_sdl12_compat() || chosen == NULL || path == NULL || strcmp(chosen, path) != 0) {
        return;
    }
    // SDL's threads end here, so the environment may change.
    SDL_Quit();
    unsetenv(CLASSIC_FALLBACK);
    unsetenv(LIBRARY_PATH);
    char program[PATH_MAX_SIZE];
    ssize_t length = readlink(OWN_PROGRAM, program, sizeof program - 1);
    if (length <= 0) {
        return;
    }
    program[length] = '\0';
    fflush(stdout);
    execl(OWN_PROGRAM, program, static_cast<char *>(NULL));
}

bool pointer_follows_mouse() {
    return true;
}
