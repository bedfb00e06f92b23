// Sprites, text, the master volume and the pause, on a real screen under the dummy drivers.
#include "platform.h"
#include "play_game.h"
#include "png_file.h"
#include "sdl_fixture.h"
#include "sound.h"
#include "text.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class Media : public ::testing::Test {
  protected:
    void SetUp() override {
        start_sdl_screen(true);
        drain_sdl_events();
        fill_screen(nullptr, 0, 0, 0);
    }
};

// Writes a 4x1 PNG with the given pixel colours and returns its path.
std::string write_strip(const char *name, const SDL_Color (&colours)[4]) {
    std::vector<uint8_t> rgb;
    for (const SDL_Color &colour : colours) {
        rgb.insert(rgb.end(), {colour.r, colour.g, colour.b});
    }
    std::string path = testing::TempDir() + name;
    png_file::write_rgb(path, 4, 1, rgb);
    return path;
}

// Magenta, and every colour that lands on magenta's 16-bit value, is see-through; the rest
// (even a colour one step away) is drawn.
TEST_F(Media, SpritesAreKeyedOnMagentaInTheScreenFormat) {
    SDL_Color colours[4] = {{255, 0, 255, 0}, {250, 3, 249, 0}, {255, 4, 255, 0}, {10, 200, 30, 0}};
    SDL_Surface *sprite = load_sprite(write_strip("keyed.png", colours).c_str());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->format->BitsPerPixel, 16);
    fill_screen(nullptr, 0, 0, 255);
    draw_sprite_at(sprite, 5, 7);
    Uint16 blue = screen_colour(0, 0, 255);
    EXPECT_EQ(screen_pixel(5, 7), blue);
    EXPECT_EQ(screen_pixel(6, 7), blue);
    EXPECT_EQ(screen_pixel(7, 7), screen_colour(255, 4, 255));
    EXPECT_EQ(screen_pixel(8, 7), screen_colour(10, 200, 30));
    free_sprite(sprite);
}

TEST_F(Media, SpritesAreClippedAtTheScreenEdges) {
    SDL_Color colours[4] = {{200, 0, 0, 0}, {200, 0, 0, 0}, {200, 0, 0, 0}, {200, 0, 0, 0}};
    SDL_Surface *sprite = load_sprite(write_strip("clip.png", colours).c_str());
    ASSERT_NE(sprite, nullptr);
    Uint16 red = screen_colour(200, 0, 0);
    draw_sprite_at(sprite, -2, 0);
    draw_sprite_at(sprite, 318, 239);
    draw_sprite_at(sprite, -12, 100);
    draw_sprite_at(sprite, 320, 100);
    EXPECT_EQ(count_pixels(0, 0, 320, 240, red), 4);
    EXPECT_EQ(screen_pixel(1, 0), red);
    EXPECT_EQ(screen_pixel(319, 239), red);
    free_sprite(sprite);
}

// Missing and undecodable pictures, and those refused before decoding: a format other than PNG
// (which SDL_image would read), a PNG claiming more than 1024 pixels a side.
TEST_F(Media, MissingBrokenOrRefusedImagesGiveNoSpriteAndDrawNothing) {
    std::string junk = testing::TempDir() + "junk.png";
    FILE *file = std::fopen(junk.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("\x89PNG\r\n\x1a\n this is not an image", file);
    std::fclose(file);
    std::string brokenBody = testing::TempDir() + "broken-body.png";
    std::vector<uint8_t> bytes = png_file::header(4, 1);
    bytes.insert(bytes.end(), 40, 0x55);
    png_file::write(brokenBody, bytes);
    std::string bmp = testing::TempDir() + "strip.bmp";
    SDL_Surface *strip = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 1, 24, 0xff, 0xff00, 0xff0000, 0);
    SDL_SaveBMP(strip, bmp.c_str());
    SDL_FreeSurface(strip);
    std::string huge = testing::TempDir() + "huge.png";
    png_file::write_rgb(huge, 1025, 1, std::vector<uint8_t>(1025 * 3, 200));

    const std::string paths[] = {"data/images/no-such-file.png", junk, brokenBody, bmp, huge};
    for (const std::string &path : paths) {
        SDL_Surface *sprite = load_sprite(path.c_str());
        EXPECT_EQ(sprite, nullptr) << path;
        draw_sprite(sprite, nullptr, nullptr);
        draw_sprite_at(sprite, 10, 10);
        free_sprite(sprite);
    }
    EXPECT_EQ(count_pixels(0, 0, 320, 240, screen_colour(0, 0, 0)), 320 * 240);
}

// Colour components keep only their low 8 bits, and the text's background stays transparent.
TEST_F(Media, TextUsesLowColourBitsOverAnUntouchedBackground) {
    fill_screen(nullptr, 0, 0, 255);
    open_font(12);
    ASSERT_NE(currentFont, nullptr);
    draw_text(10, 10, "Score: 88", 256 + 200, 256 + 10, 512 + 100);
    Uint16 blue = screen_colour(0, 0, 255);
    int letters = count_pixels(0, 0, 320, 240, screen_colour(200, 10, 100));
    EXPECT_GT(letters, 10);
    EXPECT_EQ(letters + count_pixels(0, 0, 320, 240, blue), 320 * 240);
    draw_text(10, 10, "Score: 88", 200, 10, 100);
    EXPECT_EQ(count_pixels(0, 0, 320, 240, screen_colour(200, 10, 100)), letters);
    draw_text(10, 10, "", 255, 255, 255);
    close_font();
    EXPECT_EQ(currentFont, nullptr);
}

TEST_F(Media, MissingFontDrawsNothingAndClosesSafely) {
    char home[4096];
    ASSERT_NE(getcwd(home, sizeof home), nullptr);
    ASSERT_EQ(chdir(testing::TempDir().c_str()), 0);
    open_font(12);
    ASSERT_EQ(chdir(home), 0);
    EXPECT_EQ(currentFont, nullptr);
    draw_text(0, 0, "Score: 1", 255, 255, 255);
    close_font();
    close_font();
    EXPECT_EQ(count_pixels(0, 0, 320, 240, screen_colour(0, 0, 0)), 320 * 240);
}

struct VolumeCase {
    int from;
    int upPresses;
    int downPresses;
    int expected;
};

// The steps of 10 are clamped after each step, and every press applies the value to the music
// and to every mixing channel.
TEST_F(Media, VolumeStepsAreClampedAndApplied) {
    const VolumeCase cases[] = {
        {64, 1, 0, 74},  {64, 0, 1, 54},  {64, 7, 0, 128}, {64, 8, 0, 128}, {128, 1, 0, 128},
        {128, 0, 12, 8}, {128, 0, 13, 0}, {0, 0, 1, 0},    {64, 7, 1, 118}, {5, 0, 1, 0},
    };
    for (const VolumeCase &c : cases) {
        set_volume(c.from);
        for (int i = 0; i < c.upPresses; i++) {
            volume_up();
        }
        for (int i = 0; i < c.downPresses; i++) {
            volume_down();
        }
        EXPECT_EQ(masterVolume, c.expected)
            << c.from << " +" << c.upPresses << " -" << c.downPresses;
        EXPECT_EQ(Mix_VolumeMusic(-1), c.expected);
        EXPECT_EQ(Mix_Volume(0, -1), c.expected);
        EXPECT_EQ(Mix_Volume(7, -1), c.expected);
    }
    set_volume(START_VOLUME);
}

// The mixer, opened as the program opens it, plays music and every channel at the start volume,
// and the first press of volume up is louder than that.
TEST_F(Media, MixerStartsAtTheMasterVolume) {
    ASSERT_EQ(masterVolume, START_VOLUME);
    EXPECT_EQ(Mix_VolumeMusic(-1), START_VOLUME);
    EXPECT_EQ(Mix_Volume(-1, -1), START_VOLUME);
    EXPECT_EQ(Mix_Volume(0, -1), START_VOLUME);
    EXPECT_EQ(Mix_Volume(7, -1), START_VOLUME);
    volume_up();
    EXPECT_GT(Mix_VolumeMusic(-1), START_VOLUME);
    EXPECT_GT(Mix_Volume(0, -1), START_VOLUME);
    set_volume(START_VOLUME);
    apply_volume();
}

// Only a press of Start ends the pause; everything before it is dropped, and what comes after
// it is left for the game.
TEST_F(Media, PauseEndsOnlyOnStartAndDropsEverythingElse) {
    set_volume(64);
    push_sdl_button(BUTTON_START, false);
    push_sdl_button(BUTTON_SELECT, true);
    push_sdl_button(BUTTON_VOLUME_UP, true);
    push_sdl_button(BUTTON_VOLUME_DOWN, true);
    push_sdl_button(BUTTON_UP, true);
    push_sdl_button(BUTTON_START, true);
    push_sdl_button(BUTTON_X, true);
    Uint32 before = SDL_GetTicks();
    pause_game();
    EXPECT_GE(SDL_GetTicks() - before, 60u) << "one 10 ms wait per event taken";
    EXPECT_EQ(masterVolume, 64);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    Input next;
    ASSERT_EQ(poll_event(&next), 1);
    EXPECT_EQ(next.kind, INPUT_PRESS);
    EXPECT_EQ(next.button, BUTTON_X);
}

// What SDL's timer thread does while the game is paused: a jittery analog stick pushes two moves
// every 10 ms tick into a queue that was already full of them (twice what one event taken every
// 10 ms can keep up with), and on the 20th tick Start is pressed.
struct StickFlood {
    std::atomic<int> ticks{0};
    std::atomic<bool> startQueued{false};
    std::atomic<bool> startLostInFullQueue{false};
};

bool push_axis_move(int value) {
    SDL_Event event = {};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.type = SDL_JOYAXISMOTION;
    event.jaxis.axis = 0;
    event.jaxis.value = static_cast<Sint16>(value);
    return SDL_PushEvent(&event) == 0;
}

Uint32 flood_tick(Uint32 interval, void *param) {
    StickFlood &flood = *static_cast<StickFlood *>(param);
    if (flood.startQueued) {
        return 0;
    }
    int tick = ++flood.ticks;
    if (!flood.startLostInFullQueue) {
        push_axis_move(tick % 2 != 0 ? 300 : -300);
        push_axis_move(tick % 2 != 0 ? -300 : 300);
    }
    if (tick >= 20) {
        SDL_Event start = {};
        start.type = SDL_JOYBUTTONDOWN;
        start.jbutton.type = SDL_JOYBUTTONDOWN;
        start.jbutton.button = BUTTON_START;
        start.jbutton.state = SDL_PRESSED;
        if (SDL_PushEvent(&start) == 0) {
            flood.startQueued = true;
        } else {
            // The press is lost; the stick rests and Start is pressed again on the next tick,
            // so that the pause can still end.
            flood.startLostInFullQueue = true;
        }
    }
    return interval;
}

// Moves of an analog stick, which no screen reads, never crowd out the press of Start that
// ends the pause, however fast they come.
TEST_F(Media, PauseEndsOnStartDuringAFloodOfStickMoves) {
    int queued = 0;
    while (push_axis_move(queued % 2 != 0 ? 100 : -100)) {
        queued++;
    }
    ASSERT_GT(queued, 100) << "SDL's queue is full now";
    StickFlood flood;
    SDL_TimerID timer = SDL_AddTimer(10, flood_tick, &flood);
    ASSERT_NE(timer, nullptr);
    pause_game();
    SDL_RemoveTimer(timer);
    EXPECT_TRUE(flood.startQueued);
    EXPECT_FALSE(flood.startLostInFullQueue)
        << "Start came while the queue was full of stick moves";
    drain_sdl_events();
}

// Missing files, and a jingle at a rate SDL's conversion cannot handle (it crashed inside the
// mixer's loader), leave the game silent.
TEST_F(Media, MusicAndJingleFailuresAreSilent) {
    EXPECT_EQ(start_music("data/music/no-such.mod"), nullptr);
    stop_music(nullptr);
    play_jingle("data/music/no-such.wav");
    std::string slow = testing::TempDir() + "slow.wav";
    std::ifstream good("data/music/quill.wav", std::ios::binary);
    std::vector<char> wav((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
    ASSERT_GT(wav.size(), 44u);
    ASSERT_EQ(std::string(wav.data() + 12, 4), "fmt ");
    wav[24] = 2; // the rate's low byte, the rest zero: 2 Hz
    wav[25] = wav[26] = wav[27] = 0;
    std::ofstream(slow, std::ios::binary)
        .write(wav.data(), static_cast<std::streamsize>(wav.size()));
    play_jingle(slow.c_str());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

} // namespace
