// The picture on a window that is the whole screen, as SDL 2 makes every window on the
// handhelds' KMS/DRM: sdl12-compat's renderer at a whole scale there, and in a smaller window as
// the window's size gives it. Reads SDL 2 under sdl12-compat (skipped on classic SDL).
#include "sdl_fixture.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace {

struct Sdl2Window;
struct Sdl2Renderer;

// SDL 2's dummy display is 1024x768.
const int DUMMY_DISPLAY_WIDTH = 1024;
const int DUMMY_DISPLAY_HEIGHT = 768;

struct FitCase {
    const char *name;
    const char *windowScaling;
    int width;
    int height;
    bool wholeScale;
};

class ScreenFit : public ::testing::TestWithParam<FitCase> {};

template <typename T> void load(void *library, const char *name, T &function) {
    function = reinterpret_cast<T>(dlsym(library, name));
    ASSERT_NE(function, nullptr) << name;
}

TEST_P(ScreenFit, WholeScaleExactlyWhereTheWindowCoversTheDisplay) {
    const FitCase &fit = GetParam();
    if (SDL_Linked_Version()->patch < 50) {
        GTEST_SKIP() << "SDL 2's renderer is there on sdl12-compat only";
    }
    // The player's own scale, which the game keeps: here one that gives the display's size.
    setenv("SDL12COMPAT_WINDOW_SCALING", fit.windowScaling, 1);
    start_sdl_screen();
    void *sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(sdl2, nullptr);
    Sdl2Window *(*window_from_id)(Uint32) = nullptr;
    Sdl2Renderer *(*renderer_of)(Sdl2Window *) = nullptr;
    void (*window_size)(Sdl2Window *, int *, int *) = nullptr;
    int (*integer_scale)(Sdl2Renderer *) = nullptr;
    load(sdl2, "SDL_GetWindowFromID", window_from_id);
    load(sdl2, "SDL_GetRenderer", renderer_of);
    load(sdl2, "SDL_GetWindowSize", window_size);
    load(sdl2, "SDL_RenderGetIntegerScale", integer_scale);
    Sdl2Renderer *renderer = nullptr;
    Sdl2Window *window = nullptr;
    for (Uint32 id = 1; id <= 16 && renderer == nullptr; id++) {
        window = window_from_id(id);
        renderer = window != nullptr ? renderer_of(window) : nullptr;
    }
    ASSERT_NE(renderer, nullptr) << "sdl12-compat shows the screen through no renderer";
    int width = 0;
    int height = 0;
    window_size(window, &width, &height);
    EXPECT_EQ(width, fit.width);
    EXPECT_EQ(height, fit.height);
    EXPECT_EQ(integer_scale(renderer) != 0, fit.wholeScale);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenFit,
                         ::testing::Values(FitCase{"whole_display", "3.2", DUMMY_DISPLAY_WIDTH,
                                                   DUMMY_DISPLAY_HEIGHT, true},
                                           FitCase{"smaller_window", "2", 640, 480, false},
                                           FitCase{"one_pixel_short", "3.1875", 1020, 765, false}),
                         [](const ::testing::TestParamInfo<FitCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
