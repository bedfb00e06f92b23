// The desktop's keys, gamepad, clicks and pointer as pad buttons and window matters, through the
// poll the screens use.
#include "host.h"
#include "keymap.h"
#include "platform.h"
#include "sdl_fixture.h"

#include <vector>

namespace {

struct KeyCase {
    SDLKey key;
    int button;
};

// The whole key table, and keys that stand for nothing.
TEST(KeyMap, EveryKeyGivesItsButton) {
    const KeyCase cases[] = {
        {SDLK_UP, 0},       {SDLK_KP8, 0},    {SDLK_KP7, 1},       {SDLK_LEFT, 2},
        {SDLK_KP4, 2},      {SDLK_KP1, 3},    {SDLK_DOWN, 4},      {SDLK_KP2, 4},
        {SDLK_KP3, 5},      {SDLK_RIGHT, 6},  {SDLK_KP6, 6},       {SDLK_KP9, 7},
        {SDLK_RETURN, 8},   {SDLK_SPACE, 8},  {SDLK_ESCAPE, 9},    {SDLK_BACKSPACE, 9},
        {SDLK_l, 10},       {SDLK_r, 11},     {SDLK_a, 12},        {SDLK_b, 13},
        {SDLK_x, 14},       {SDLK_y, 15},     {SDLK_PLUS, 16},     {SDLK_EQUALS, 16},
        {SDLK_KP_PLUS, 16}, {SDLK_MINUS, 17}, {SDLK_KP_MINUS, 17}, {SDLK_q, -1},
        {SDLK_KP5, -1},     {SDLK_TAB, -1},   {SDLK_LSHIFT, -1},   {SDLK_F1, -1},
        {SDLK_F11, -1},     {SDLK_LALT, -1},
    };
    for (const KeyCase &c : cases) {
        EXPECT_EQ(key_to_button(c.key), c.button) << SDL_GetKeyName(c.key);
    }
}

struct FullscreenCase {
    SDLKey key;
    int modifiers;
    bool toggles;
};

TEST(KeyMap, F11AndAltEnterToggleFullscreen) {
    const FullscreenCase cases[] = {
        {SDLK_F11, KMOD_NONE, true},       {SDLK_F11, KMOD_LALT, true},
        {SDLK_RETURN, KMOD_LALT, true},    {SDLK_RETURN, KMOD_RALT, true},
        {SDLK_RETURN, KMOD_NONE, false},   {SDLK_RETURN, KMOD_LCTRL, false},
        {SDLK_RETURN, KMOD_LSHIFT, false}, {SDLK_KP_ENTER, KMOD_LALT, false},
        {SDLK_F10, KMOD_NONE, false},      {SDLK_SPACE, KMOD_LALT, false},
    };
    for (const FullscreenCase &c : cases) {
        EXPECT_EQ(is_fullscreen_key(c.key, static_cast<SDLMod>(c.modifiers)), c.toggles)
            << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers;
    }
}

struct ControllerCase {
    const char *name;
    int controllerButton;
    int button;
    Uint8 dpad;
};

// SDL 2's game-controller buttons by name onto the console's; the d-pad goes to the stick.
TEST(KeyMap, GameControllerButtonsGoToTheConsoleButtonsOfTheirName) {
    const ControllerCase cases[] = {
        {"A", 0, BUTTON_A, 0},
        {"B", 1, BUTTON_B, 0},
        {"X", 2, BUTTON_X, 0},
        {"Y", 3, BUTTON_Y, 0},
        {"Back", 4, BUTTON_SELECT, 0},
        {"Guide", 5, -1, 0},
        {"Start", 6, BUTTON_START, 0},
        {"left stick", 7, BUTTON_STICK, 0},
        {"right stick", 8, -1, 0},
        {"left shoulder", 9, BUTTON_L, 0},
        {"right shoulder", 10, BUTTON_R, 0},
        {"d-pad up", 11, -1, SDL_HAT_UP},
        {"d-pad down", 12, -1, SDL_HAT_DOWN},
        {"d-pad left", 13, -1, SDL_HAT_LEFT},
        {"d-pad right", 14, -1, SDL_HAT_RIGHT},
        {"misc", 15, -1, 0},
        {"paddle", 16, -1, 0},
        {"touchpad", 20, -1, 0},
        {"past the end", 255, -1, 0},
        {"negative", -1, -1, 0},
    };
    for (const ControllerCase &c : cases) {
        EXPECT_EQ(controller_to_button(c.controllerButton), c.button) << c.name;
        EXPECT_EQ(controller_to_dpad(c.controllerButton), c.dpad) << c.name;
    }
}

struct ScaleCase {
    int desktopWidth;
    int desktopHeight;
    int scale;
};

// The window must fit with its frame and the desktop's panels around it, and stay cheap to show:
// at most 5x, however large the desktop.
TEST(Window, ScaleIsTheLargestWholeOneThatFitsTheDesktopUpTo5) {
    const ScaleCase cases[] = {
        {1920, 1080, 4}, {1280, 1024, 3}, {1600, 900, 3},  {1366, 768, 2},  {1280, 720, 2},
        {2560, 1440, 5}, {3840, 2160, 5}, {5120, 2880, 5}, {7680, 4320, 5}, {1024, 768, 2},
        {640, 480, 1},   {320, 240, 1},   {0, 0, 1},       {5120, 1080, 4}, {1080, 1920, 3},
    };
    for (const ScaleCase &c : cases) {
        EXPECT_EQ(window_scale(320, 240, c.desktopWidth, c.desktopHeight), c.scale)
            << c.desktopWidth << "x" << c.desktopHeight;
    }
}

TEST(KeyMap, HatPositionsAreTheStickIndicesInCircularOrder) {
    const Uint8 hats[] = {SDL_HAT_UP,   SDL_HAT_LEFTUP,    SDL_HAT_LEFT,  SDL_HAT_LEFTDOWN,
                          SDL_HAT_DOWN, SDL_HAT_RIGHTDOWN, SDL_HAT_RIGHT, SDL_HAT_RIGHTUP};
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(hat_to_button(hats[i]), i);
    }
    EXPECT_EQ(hat_to_button(SDL_HAT_CENTERED), -1);
    EXPECT_EQ(hat_to_button(SDL_HAT_UP | SDL_HAT_DOWN), -1);
    EXPECT_EQ(hat_to_button(SDL_HAT_LEFT | SDL_HAT_RIGHT), -1);
}

// A key read from the keyboard has a key code; one that SDL makes up has none.
const Uint8 SOME_KEY_CODE = 64;

void push_key(SDLKey key, bool down, SDLMod modifiers = KMOD_NONE, Uint8 code = SOME_KEY_CODE) {
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void push_mouse_button(int x, int y, Uint8 button, bool down) {
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.type = event.type;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void push_click(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    push_mouse_button(x, y, button, true);
    push_mouse_button(x, y, button, false);
}

// The mouse at (x, y), moved there by XREL pixels: SDL reports a real movement with its distance,
// and its placing of the pointer after a fullscreen toggle as a motion that moved nothing.
void push_motion(int x, int y, int xrel = 1) {
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    event.motion.xrel = static_cast<Sint16>(xrel);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void push_hat(Uint8 value) {
    SDL_Event event = {};
    event.type = SDL_JOYHATMOTION;
    event.jhat.type = SDL_JOYHATMOTION;
    event.jhat.value = value;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

struct Seen {
    int type;
    int button;
    bool operator==(const Seen &other) const {
        return type == other.type && button == other.button;
    }
};

std::vector<Seen> poll_all() {
    std::vector<Seen> seen;
    Input input;
    while (poll_event(&input)) {
        seen.push_back({input.kind, input.button});
    }
    return seen;
}

TEST(Poll, KeysBecomeButtonEventsAndUnmappedKeysVanish) {
    start_sdl_screen();
    drain_sdl_events();
    push_key(SDLK_b, true);
    push_key(SDLK_q, true);
    push_key(SDLK_b, false);
    push_key(SDLK_SPACE, true);
    std::vector<Seen> expected = {{INPUT_PRESS, 13}, {INPUT_RELEASE, 13}, {INPUT_PRESS, 8}};
    EXPECT_EQ(poll_all(), expected);
}

TEST(Poll, JoystickEventsPassThroughUnchanged) {
    start_sdl_screen();
    drain_sdl_events();
    push_sdl_button(15, true);
    push_sdl_button(15, false);
    push_sdl_button(18, true);
    Input input;
    ASSERT_EQ(poll_event(&input), 1);
    EXPECT_EQ(input.kind, INPUT_PRESS);
    EXPECT_EQ(input.button, 15);
    std::vector<Seen> expected = {{INPUT_RELEASE, 15}, {INPUT_PRESS, 18}};
    EXPECT_EQ(poll_all(), expected);
}

// A hat moving from one position to another releases the old stick index before pressing
// the new one, and returning to the centre releases it.
TEST(Poll, HatMovesAreReleasesAndPresses) {
    start_sdl_screen();
    drain_sdl_events();
    push_hat(SDL_HAT_UP);
    push_hat(SDL_HAT_RIGHTUP);
    push_sdl_button(13, true);
    push_hat(SDL_HAT_CENTERED);
    push_hat(SDL_HAT_CENTERED);
    std::vector<Seen> expected = {{INPUT_PRESS, 0},
                                  {INPUT_RELEASE, 0},
                                  {INPUT_PRESS, 7},
                                  {INPUT_PRESS, 13},
                                  {INPUT_RELEASE, 7}};
    EXPECT_EQ(poll_all(), expected);
}

// Keys that toggle fullscreen reach nobody; a plain Return is still Start.
TEST(Poll, FullscreenKeysAreTakenAndPlainReturnStillPauses) {
    start_sdl_screen();
    drain_sdl_events();
    push_key(SDLK_RETURN, true, KMOD_LALT);
    push_key(SDLK_RETURN, false, KMOD_LALT);
    push_key(SDLK_F11, true);
    push_key(SDLK_F11, false);
    push_key(SDLK_RETURN, true);
    std::vector<Seen> expected = {{INPUT_PRESS, 8}};
    EXPECT_EQ(poll_all(), expected);
}

void push_focus_change(bool gain) {
    SDL_Event event = {};
    event.type = SDL_ACTIVEEVENT;
    event.active.type = SDL_ACTIVEEVENT;
    event.active.state = SDL_APPMOUSEFOCUS;
    event.active.gain = gain ? 1 : 0;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

// SDL may release Alt ahead of a Return pressed with it: when the window's focus changes (as
// it does while fullscreen toggles), and when classic SDL toggles fullscreen, which releases
// every key it holds with a release of no key code. A Return right after such a release is
// still Alt+Enter. After a release of Alt from the keyboard, after another key, or some time
// after the made-up release, Return is Start again.
enum AltRelease { FROM_THE_KEYBOARD, WITH_THE_FOCUS, WITH_NO_KEY_CODE };

TEST(Poll, ReturnRightAfterAltReleaseThatSdlMadeUpIsStillAltEnter) {
    struct Case {
        const char *what;
        AltRelease release;
        SDLKey between;
        bool later;
        bool starts;
    };
    const Case cases[] = {
        {"Alt released with the focus, Return at once", WITH_THE_FOCUS, SDLK_UNKNOWN, false, false},
        {"Alt released with no key code, Return at once", WITH_NO_KEY_CODE, SDLK_UNKNOWN, false,
         false},
        {"Alt released alone, Return at once", FROM_THE_KEYBOARD, SDLK_UNKNOWN, false, true},
        {"Alt released with the focus, another key, Return", WITH_THE_FOCUS, SDLK_q, false, true},
        {"Alt released with no key code, another key, Return", WITH_NO_KEY_CODE, SDLK_q, false,
         true},
        {"Alt released with the focus, Return later", WITH_THE_FOCUS, SDLK_UNKNOWN, true, true},
        {"Alt released with no key code, Return later", WITH_NO_KEY_CODE, SDLK_UNKNOWN, true, true},
    };
    start_sdl_screen();
    for (const Case &c : cases) {
        drain_sdl_events();
        poll_all();
        push_key(SDLK_LALT, true, KMOD_LALT);
        if (c.release == WITH_THE_FOCUS) {
            push_focus_change(false);
            push_focus_change(true);
        }
        push_key(SDLK_LALT, false, KMOD_NONE, c.release == WITH_NO_KEY_CODE ? 0 : SOME_KEY_CODE);
        if (c.between != SDLK_UNKNOWN) {
            push_key(c.between, true);
        }
        if (c.later) {
            // Past the span in which a Return still belongs to Alt's release.
            EXPECT_EQ(poll_all(), std::vector<Seen>()) << c.what;
            Uint32 released = SDL_GetTicks();
            while (SDL_GetTicks() - released <= 150) {
                SDL_Delay(10);
            }
        }
        push_key(SDLK_RETURN, true);
        std::vector<Seen> expected;
        if (c.starts) {
            expected.push_back({INPUT_PRESS, 8});
        }
        EXPECT_EQ(poll_all(), expected) << c.what;
        push_key(SDLK_RETURN, false);
        if (!c.starts) {
            // Back out of the fullscreen that Alt+Enter gave.
            push_key(SDLK_F11, true);
            push_key(SDLK_F11, false);
        }
        poll_all();
    }
}

const ClickRegion TWO_REGIONS[] = {{10, 20, 30, 40, 13}, {100, 20, 5, 5, 9}};

// A left click on a region is its button's press and release; its edges count, the pixels
// beyond them do not, and other mouse buttons, releases and movements give nothing.
TEST(Poll, LeftClicksOnRegionsBecomePressAndRelease) {
    start_sdl_screen();
    drain_sdl_events();
    set_click_regions(TWO_REGIONS, 2);
    poll_all();
    push_click(10, 20);
    push_click(39, 59);
    push_click(102, 22);
    push_click(40, 30);
    push_click(9, 30);
    push_click(20, 60);
    push_click(20, 19);
    push_click(20, 30, SDL_BUTTON_RIGHT);
    push_click(20, 30, SDL_BUTTON_MIDDLE);
    push_mouse_button(20, 30, SDL_BUTTON_LEFT, false);
    push_motion(20, 30);
    std::vector<Seen> expected = {{INPUT_PRESS, 13},   {INPUT_RELEASE, 13}, {INPUT_PRESS, 13},
                                  {INPUT_RELEASE, 13}, {INPUT_PRESS, 9},    {INPUT_RELEASE, 9}};
    EXPECT_EQ(poll_all(), expected);
    set_click_regions(nullptr, 0);
}

// Regions belong to the screen showing: a click still queued when the next screen hands over
// its regions is dropped, even where that screen has a region too.
TEST(Poll, ClicksBeforeAHandOverBelongToTheScreenBefore) {
    start_sdl_screen();
    drain_sdl_events();
    set_click_regions(TWO_REGIONS, 1);
    poll_all();
    push_click(20, 30);
    const ClickRegion next[] = {{0, 0, 320, 240, 15}};
    set_click_regions(next, 1);
    push_sdl_button(4, true);
    std::vector<Seen> expected = {{INPUT_PRESS, 4}};
    EXPECT_EQ(poll_all(), expected);
    push_click(20, 30);
    expected = {{INPUT_PRESS, 15}, {INPUT_RELEASE, 15}};
    EXPECT_EQ(poll_all(), expected);
    set_click_regions(TWO_REGIONS, 1);
    push_click(20, 30);
    expected = {{INPUT_PRESS, 13}, {INPUT_RELEASE, 13}};
    EXPECT_EQ(poll_all(), expected) << "a click right after the hand-over, before any poll, counts";
    set_click_regions(nullptr, 0);
    push_click(20, 30);
    EXPECT_EQ(poll_all(), std::vector<Seen>());
}

bool pointer_shown() {
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

// The pointer shows while the mouse moves and hides at any key or pad press; clicks and
// releases leave it as it is. After a fullscreen toggle, SDL's placing of the pointer in the new
// window does not show it; the mouse's first real movement does.
TEST(Poll, MovementShowsThePointerAndKeysOrPadHideIt) {
    start_sdl_screen();
    drain_sdl_events();
    struct Step {
        const char *what;
        void (*push)();
        bool shown;
    };
    const Step steps[] = {
        {"key", [] { push_key(SDLK_SPACE, true); }, false},
        {"motion", [] { push_motion(5, 5); }, true},
        {"click", [] { push_click(5, 5); }, true},
        {"key release", [] { push_key(SDLK_b, false); }, true},
        {"unmapped key", [] { push_key(SDLK_q, true); }, false},
        {"motion again", [] { push_motion(6, 5); }, true},
        {"pad button", [] { push_sdl_button(3, true); }, false},
        {"motion, third", [] { push_motion(7, 5); }, true},
        {"pad release", [] { push_sdl_button(3, false); }, true},
        {"hat", [] { push_hat(SDL_HAT_UP); }, false},
        {"motion, fourth", [] { push_motion(8, 5); }, true},
        {"hat back to the centre", [] { push_hat(SDL_HAT_CENTERED); }, true},
        {"key at the end", [] { push_key(SDLK_SPACE, true); }, false},
        {"F11", [] { push_key(SDLK_F11, true); }, false},
        {"the pointer placed in the new window", [] { push_motion(8, 5, 0); }, false},
        {"a real movement after the toggle", [] { push_motion(9, 5); }, true},
        {"a motion of nothing, settled", [] { push_motion(9, 5, 0); }, true},
        {"F11 again", [] { push_key(SDLK_F11, true); }, false},
    };
    for (const Step &step : steps) {
        step.push();
        poll_all();
        EXPECT_EQ(pointer_shown(), step.shown) << "after " << step.what;
    }
    SDL_ShowCursor(SDL_DISABLE);
}

// What came while nothing read the queue is dropped; SDL's quit event is not.
TEST(Poll, ForgottenInputIsDroppedButQuitStays) {
    start_sdl_screen();
    drain_sdl_events();
    set_quit_handler(nullptr);
    push_key(SDLK_ESCAPE, true);
    push_key(SDLK_ESCAPE, false);
    push_sdl_button(13, true);
    push_hat(SDL_HAT_LEFT);
    push_click(20, 30);
    push_motion(20, 30);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    forget_input();
    push_key(SDLK_y, true);
    push_key(SDLK_y, false);
    std::vector<Seen> expected = {{INPUT_QUIT, -1}, {INPUT_PRESS, 15}, {INPUT_RELEASE, 15}};
    EXPECT_EQ(poll_all(), expected) << "a press made right after forget_input, before any poll, "
                                       "counts";
    push_key(SDLK_b, true);
    expected = {{INPUT_PRESS, 13}};
    EXPECT_EQ(poll_all(), expected) << "only the input before forget_input is dropped";
}

void push_event(int type) {
    SDL_Event event = {};
    event.type = static_cast<Uint8>(type);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

// Event kinds that no screen reads (analog sticks, trackballs, focus, window sizes, the
// program's own) are taken and dropped within the same poll, not handed on one by one.
TEST(Poll, KindsNoScreenReadsAreDropped) {
    start_sdl_screen();
    drain_sdl_events();
    push_sdl_button(13, true);
    const int unread[] = {SDL_JOYAXISMOTION, SDL_JOYBALLMOTION, SDL_ACTIVEEVENT,
                          SDL_VIDEORESIZE,   SDL_USEREVENT,     SDL_USEREVENT + 3};
    for (int type : unread) {
        push_event(type);
    }
    push_sdl_button(13, false);
    Input input;
    ASSERT_EQ(poll_event(&input), 1);
    EXPECT_EQ(input.kind, INPUT_PRESS);
    ASSERT_EQ(poll_event(&input), 1);
    EXPECT_EQ(input.kind, INPUT_RELEASE) << "the next poll skips every kind between the two";
    EXPECT_EQ(poll_event(&input), 0);
}

int quitCalls = 0;
void count_quit() {
    quitCalls++;
}

// SDL's quit event comes as a quit request, and the program's end is the handler kept for it.
TEST(Poll, QuitEventIsAQuitRequestThatRunsTheQuitHandler) {
    start_sdl_screen();
    drain_sdl_events();
    set_quit_handler(count_quit);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    std::vector<Seen> expected = {{INPUT_QUIT, -1}};
    EXPECT_EQ(poll_all(), expected);
    EXPECT_EQ(quitCalls, 0) << "the driver only reports the request";
    end_program();
    set_quit_handler(nullptr);
    end_program();
    EXPECT_EQ(quitCalls, 1);
}

} // namespace
