// Checks of the game's data files: picture sizes, transparency, crossing tiles that read without
// colour, readable text areas, the tune (its length and its sound when mixed) and the splash
// jingle.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Rgba {
    int r, g, b, a;
};

// A picture decoded into plain RGBA values, row by row.
struct Picture {
    int w = 0;
    int h = 0;
    std::vector<Rgba> pixels;
    const Rgba &at(int x, int y) const {
        return pixels[static_cast<size_t>(y * w + x)];
    }
};

// Loads an image with SDL_image, the way the game reads it, and unpacks its pixels.
// Returns false when the file does not load.
bool load_picture(const std::string &path, Picture &out) {
    SDL_Surface *loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        return false;
    }
    SDL_PixelFormat format = {};
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rmask = 0x000000ff;
    format.Gmask = 0x0000ff00;
    format.Bmask = 0x00ff0000;
    format.Amask = 0xff000000;
    format.Gshift = 8;
    format.Bshift = 16;
    format.Ashift = 24;
    format.alpha = 255;
    SDL_Surface *rgba = SDL_ConvertSurface(loaded, &format, SDL_SWSURFACE);
    bool hasAlpha = loaded->format->Amask != 0;
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return false;
    }
    out.w = rgba->w;
    out.h = rgba->h;
    out.pixels.clear();
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; y++) {
        const Uint32 *row = reinterpret_cast<const Uint32 *>(
            static_cast<const Uint8 *>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; x++) {
            Uint32 p = row[x];
            out.pixels.push_back({static_cast<int>(p & 0xff), static_cast<int>((p >> 8) & 0xff),
                                  static_cast<int>((p >> 16) & 0xff),
                                  hasAlpha ? static_cast<int>(p >> 24) : 255});
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool is_key(const Rgba &c) {
    return c.r == 255 && c.g == 0 && c.b == 255;
}

// Colours that the 16-bit display turns into the same value as the magenta key.
bool becomes_key(const Rgba &c) {
    return c.r >= 248 && c.g < 4 && c.b >= 248;
}

// Relative luminance and contrast ratio as used for judging text legibility.
double luminance(int r, int g, int b) {
    auto lin = [](int v) {
        double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

double contrast(const Rgba &c, int r, int g, int b) {
    double a = luminance(c.r, c.g, c.b) + 0.05;
    double t = luminance(r, g, b) + 0.05;
    return a > t ? a / t : t / a;
}

struct PictureCase {
    const char *path;
    int w, h;
    bool keyAllowed; // sprites may hold see-through magenta; full pictures and tiles may not
};

const PictureCase PICTURES[] = {
    {"data/images/bg.png", 320, 240, false},         {"data/images/menu.png", 320, 240, false},
    {"data/images/quillworks.png", 320, 240, false}, {"data/images/roadvert.png", 31, 26, false},
    {"data/images/roadhorz.png", 31, 26, false},     {"data/images/carup.png", 0, 12, true},
    {"data/images/cardown.png", 0, 12, true},        {"data/images/carleft.png", 12, 0, true},
    {"data/images/carright.png", 12, 0, true},
};

class Pictures : public ::testing::TestWithParam<PictureCase> {};

// Every picture loads with its size (a car: 12 long, at most 10 across), has no partly
// transparent pixels, and no opaque colour that the display would turn see-through.
TEST_P(Pictures, LoadWithTheirSizeAndOnlyIntendedTransparency) {
    const PictureCase &c = GetParam();
    Picture pic;
    ASSERT_TRUE(load_picture(c.path, pic)) << c.path << ": " << IMG_GetError();
    if (c.w != 0) {
        EXPECT_EQ(pic.w, c.w) << c.path;
    } else {
        EXPECT_LE(pic.w, 10) << c.path;
    }
    if (c.h != 0) {
        EXPECT_EQ(pic.h, c.h) << c.path;
    } else {
        EXPECT_LE(pic.h, 10) << c.path;
    }
    int stray = 0;
    int keyed = 0;
    int translucent = 0;
    for (const Rgba &p : pic.pixels) {
        translucent += p.a != 255;
        keyed += is_key(p);
        stray += becomes_key(p) && !is_key(p);
    }
    EXPECT_EQ(translucent, 0) << c.path << ": the game ignores alpha, use magenta";
    EXPECT_EQ(stray, 0) << c.path << ": colours that would show as transparent";
    if (!c.keyAllowed) {
        EXPECT_EQ(keyed, 0) << c.path << ": holes in a picture drawn over the whole area";
    }
}

// Names each case after its file, "carup" for "data/images/carup.png".
std::string picture_name(const ::testing::TestParamInfo<PictureCase> &info) {
    std::string path = info.param.path;
    size_t slash = path.rfind('/');
    return path.substr(slash + 1, path.rfind('.') - slash - 1);
}

INSTANTIATE_TEST_SUITE_P(Assets, Pictures, ::testing::ValuesIn(PICTURES), picture_name);

// A car's body reaches both ends of its 12 pixels, so queued cars stand bumper to bumper,
// and fits inside its lane: lane lines of the two directions on one road are 13 apart.
TEST(Cars, BodiesFillTheirLengthAndStayInTheirLane) {
    struct CarCase {
        const char *path;
        bool vertical;
    } cars[] = {{"data/images/carup.png", true},
                {"data/images/cardown.png", true},
                {"data/images/carleft.png", false},
                {"data/images/carright.png", false}};
    for (const CarCase &car : cars) {
        Picture pic;
        ASSERT_TRUE(load_picture(car.path, pic)) << car.path;
        int length = car.vertical ? pic.h : pic.w;
        int across = car.vertical ? pic.w : pic.h;
        ASSERT_EQ(length, 12) << car.path;
        auto opaque_at = [&](int along) {
            for (int a = 0; a < across; a++) {
                const Rgba &p = car.vertical ? pic.at(a, along) : pic.at(along, a);
                if (!is_key(p)) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(opaque_at(0)) << car.path;
        EXPECT_TRUE(opaque_at(length - 1)) << car.path;
        EXPECT_LE(across, 10) << car.path;
    }
}

// The two crossing tiles differ, so the player sees which road a crossing lets through.
TEST(Tiles, VerticalAndHorizontalLookDifferent) {
    Picture vert;
    Picture horz;
    ASSERT_TRUE(load_picture("data/images/roadvert.png", vert));
    ASSERT_TRUE(load_picture("data/images/roadhorz.png", horz));
    ASSERT_EQ(vert.pixels.size(), horz.pixels.size());
    int differing = 0;
    for (size_t i = 0; i < vert.pixels.size(); i++) {
        const Rgba &a = vert.pixels[i];
        const Rgba &b = horz.pixels[i];
        differing += a.r != b.r || a.g != b.g || a.b != b.b;
    }
    EXPECT_GT(differing, 60);
}

// How bright a colour looks to a player, on the 0 to 255 scale of ITU-R BT.601 luma.
using Brightness = double (*)(const Rgba &);

double bt601_luma(double r, double g, double b) {
    return 0.299 * r + 0.587 * g + 0.114 * b;
}

double srgb_to_linear(int v) {
    double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double linear_to_srgb(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return 255.0 * (v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
}

using Deficiency = double[3][3];

// Machado, Oliveira and Fernandes (2009), "A Physiologically-based Model for Simulation of Color
// Vision Deficiency", at severity 1.0; the matrices work on linear RGB.
const Deficiency PROTANOPIA = {{0.152286, 1.052583, -0.204868},
                               {0.114503, 0.786281, 0.099216},
                               {-0.003882, -0.048116, 1.051998}};
const Deficiency DEUTERANOPIA = {{0.367322, 0.860646, -0.227968},
                                 {0.280085, 0.672501, 0.047413},
                                 {-0.011820, 0.042940, 0.968881}};

// The luma of the colour as the deficiency shows it.
double simulated_luma(const Deficiency &m, const Rgba &c) {
    double lin[3] = {srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b)};
    double out[3];
    for (int i = 0; i < 3; i++) {
        out[i] = linear_to_srgb(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2]);
    }
    return bt601_luma(out[0], out[1], out[2]);
}

struct TileView {
    const char *name;
    Brightness brightness;
};

const TileView TILE_VIEWS[] = {
    {"Greyscale", [](const Rgba &c) { return bt601_luma(c.r, c.g, c.b); }},
    {"Protanopia", [](const Rgba &c) { return simulated_luma(PROTANOPIA, c); }},
    {"Deuteranopia", [](const Rgba &c) { return simulated_luma(DEUTERANOPIA, c); }},
};

// How far in from a tile's edge the player reads an entry: the outer three rows or columns,
// without the corners, which belong to both roads.
constexpr int ENTRY_DEPTH = 3;

// The mean brightness of an entry must differ between the open and the closed tile by this much.
// Measured against the first tiles (a one-pixel green strip across open entries, a two-pixel red
// and white bar across closed ones), whose entries differed by only 25 to 44 levels in these
// views, where the red and white bar looked much like the dashed lane markings; the gated tiles
// differ by 110 to 128.
constexpr double ENTRY_MARGIN = 60.0;

// Along a closed entry the gate reads as one solid bar: the mean brightness across its depth
// varies by at most this much from one end to the other (dashes vary by far more).
constexpr double GATE_EVENNESS = 24.0;

struct Entry {
    const char *name;
    bool vertical; // an entry of the vertical road (the tile's top or bottom edge)
    bool far;      // the bottom or the right edge
};

const Entry ENTRIES[] = {
    {"top", true, false}, {"bottom", true, true}, {"left", false, false}, {"right", false, true}};

// Brightness of an entry's band at each position along the entry, averaged across its depth.
std::vector<double> entry_profile(const Picture &tile, const Entry &entry, Brightness brightness) {
    int length = entry.vertical ? tile.w : tile.h;
    int across = entry.vertical ? tile.h : tile.w;
    std::vector<double> profile;
    for (int along = ENTRY_DEPTH; along < length - ENTRY_DEPTH; along++) {
        double sum = 0;
        for (int d = 0; d < ENTRY_DEPTH; d++) {
            int in = entry.far ? across - 1 - d : d;
            sum += brightness(entry.vertical ? tile.at(along, in) : tile.at(in, along));
        }
        profile.push_back(sum / ENTRY_DEPTH);
    }
    return profile;
}

double mean(const std::vector<double> &values) {
    double sum = 0;
    for (double v : values) {
        sum += v;
    }
    return sum / static_cast<double>(values.size());
}

// Names a view in gtest's messages.
void PrintTo(const TileView &view, std::ostream *out) {
    *out << view.name;
}

class TilesWithoutColour : public ::testing::TestWithParam<TileView> {};

// Every entry of a crossing looks clearly brighter or darker when it is closed than when it is
// open, and a closed entry is barred by one solid gate, in greyscale and to players who cannot
// tell red from green.
TEST_P(TilesWithoutColour, OpenAndClosedEntriesDifferInBrightnessAndShape) {
    const TileView &view = GetParam();
    Picture vert;
    Picture horz;
    ASSERT_TRUE(load_picture("data/images/roadvert.png", vert));
    ASSERT_TRUE(load_picture("data/images/roadhorz.png", horz));
    for (const Entry &entry : ENTRIES) {
        const Picture &open = entry.vertical ? vert : horz;
        const Picture &closed = entry.vertical ? horz : vert;
        std::vector<double> openProfile = entry_profile(open, entry, view.brightness);
        std::vector<double> closedProfile = entry_profile(closed, entry, view.brightness);
        EXPECT_GE(std::abs(mean(closedProfile) - mean(openProfile)), ENTRY_MARGIN)
            << entry.name << " entry: open " << mean(openProfile) << ", closed "
            << mean(closedProfile);
        auto [low, high] = std::minmax_element(closedProfile.begin(), closedProfile.end());
        EXPECT_LE(*high - *low, GATE_EVENNESS)
            << entry.name << " entry: the closed gate runs from " << *low << " to " << *high;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, TilesWithoutColour, ::testing::ValuesIn(TILE_VIEWS),
                         [](const ::testing::TestParamInfo<TileView> &info) {
                             return std::string(info.param.name);
                         });

// Where the game writes text onto a picture, every pixel under it contrasts with the text:
// the status line (200, 20, 100) on the playfield's top strip, the yellow score on the menu.
TEST(TextAreas, ContrastWithTheTextDrawnOnThem) {
    struct Area {
        const char *path;
        int x0, y0, x1, y1;
        int r, g, b;
        double minContrast;
    } areas[] = {{"data/images/bg.png", 0, 0, 320, 15, 200, 20, 100, 3.0},
                 {"data/images/menu.png", 100, 30, 250, 50, 255, 255, 0, 7.0}};
    for (const Area &area : areas) {
        Picture pic;
        ASSERT_TRUE(load_picture(area.path, pic)) << area.path;
        double worst = 100.0;
        for (int y = area.y0; y < area.y1; y++) {
            for (int x = area.x0; x < area.x1; x++) {
                worst = std::min(worst, contrast(pic.at(x, y), area.r, area.g, area.b));
            }
        }
        EXPECT_GE(worst, area.minContrast) << area.path;
    }
}

// The menu's score sits on a plain patch: one colour, no pattern to fight the digits.
TEST(TextAreas, MenuScorePatchIsPlain) {
    Picture pic;
    ASSERT_TRUE(load_picture("data/images/menu.png", pic));
    const Rgba &first = pic.at(100, 30);
    int other = 0;
    for (int y = 30; y <= 50; y++) {
        for (int x = 100; x <= 250; x++) {
            const Rgba &p = pic.at(x, y);
            other += p.r != first.r || p.g != first.g || p.b != first.b;
        }
    }
    EXPECT_EQ(other, 0);
}

std::vector<unsigned char> read_file(const char *path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Plays a ProTracker module's order list as a player does (speed and tempo commands, pattern
// breaks, position jumps, starting at speed 6 and tempo 125) and returns the seconds until it
// ends or jumps back; -1 when the file is not a 4-channel "M.K." module.
double module_seconds(const std::vector<unsigned char> &mod) {
    const size_t header = 1084;
    if (mod.size() < header || std::string(mod.begin() + 1080, mod.begin() + 1084) != "M.K.") {
        return -1;
    }
    int positions = mod[950];
    int patterns = 0;
    for (int i = 0; i < 128; i++) {
        patterns = std::max(patterns, mod[952 + i] + 1);
    }
    if (positions < 1 || positions > 128 ||
        mod.size() < header + static_cast<size_t>(patterns) * 1024) {
        return -1;
    }
    int speed = 6;
    int tempo = 125;
    double seconds = 0;
    int pos = 0;
    int row = 0;
    while (pos < positions) {
        const unsigned char *cells = &mod[header + mod[952 + pos] * 1024u + row * 16u];
        int nextPos = pos;
        int nextRow = row + 1;
        for (int ch = 0; ch < 4; ch++) {
            int effect = cells[ch * 4 + 2] & 0x0f;
            int param = cells[ch * 4 + 3];
            if (effect == 0xf && param > 0) {
                (param < 32 ? speed : tempo) = param;
            } else if (effect == 0xd) {
                nextPos = pos + 1;
                nextRow = (param >> 4) * 10 + (param & 0xf);
            } else if (effect == 0xb) {
                if (param <= pos) {
                    return seconds + speed * 2.5 / tempo;
                }
                nextPos = param;
                nextRow = 0;
            }
        }
        seconds += speed * 2.5 / tempo;
        if (nextRow >= 64 || nextPos != pos) {
            pos = nextPos == pos ? pos + 1 : nextPos;
            row = nextRow >= 64 ? 0 : nextRow;
        } else {
            row = nextRow;
        }
    }
    return seconds;
}

// The tune is a "M.K." module that runs at least 30 seconds before it starts again.
TEST(Music, ModuleRunsHalfAMinuteBeforeRepeating) {
    std::vector<unsigned char> mod = read_file("data/music/current.mod");
    double seconds = module_seconds(mod);
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 600.0);
}

// SDL with its disk audio driver writing the mixed sound to a file of our own.
class DiskAudio : public ::testing::Test {
  protected:
    std::string file;

    void SetUp() override {
        file = testing::TempDir() + "crossings_assets_" + std::to_string(getpid()) + ".raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        // Write a buffer every 5 ms: several times faster than real time, yet bounded.
        setenv("SDL_DISKAUDIODELAY", "5", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_Quit();
        std::remove(file.c_str());
    }

    // Waits until the driver has written the given number of bytes (or 20 s have passed).
    void wait_for_bytes(long bytes) {
        struct stat st = {};
        for (int i = 0; i < 4000; i++) {
            if (stat(file.c_str(), &st) == 0 && st.st_size >= bytes) {
                return;
            }
            SDL_Delay(5);
        }
    }
};

// MikMod plays the module through SDL_mixer: three seconds of it are clearly audible in both
// speakers and stay clear of the 16-bit limits.
TEST_F(DiskAudio, ModulePlaysAudiblyWithoutClipping) {
    Mix_Music *music = Mix_LoadMUS("data/music/current.mod");
    ASSERT_NE(music, nullptr) << Mix_GetError();
    ASSERT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
    const long bytesPerSecond = 22050 * 2 * 2;
    wait_for_bytes(3 * bytesPerSecond);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    Mix_CloseAudio();
    std::vector<unsigned char> raw = read_file(file.c_str());
    ASSERT_GE(raw.size(), static_cast<size_t>(3 * bytesPerSecond));
    raw.resize(3 * bytesPerSecond);
    double energy[2] = {0, 0};
    int saturated = 0;
    size_t frames = raw.size() / 4;
    for (size_t i = 0; i < frames * 2; i++) {
        int16_t v;
        std::memcpy(&v, &raw[i * 2], 2);
        energy[i % 2] += static_cast<double>(v) * v;
        saturated += v == 32767 || v == -32768;
    }
    for (double e : energy) {
        double rms = std::sqrt(e / static_cast<double>(frames));
        EXPECT_GT(rms, 800.0);
        EXPECT_LT(rms, 12000.0);
    }
    EXPECT_EQ(saturated, 0);
}

// The splash jingle is a 16-bit, 22050 Hz WAV of about a second and a half that the mixer loads.
TEST_F(DiskAudio, JingleLoads) {
    Mix_Chunk *jingle = Mix_LoadWAV_RW(SDL_RWFromFile("data/music/quill.wav", "rb"), 1);
    ASSERT_NE(jingle, nullptr) << Mix_GetError();
    Mix_FreeChunk(jingle);
    SDL_AudioSpec wav;
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV("data/music/quill.wav", &wav, &buffer, &length), nullptr);
    EXPECT_EQ(wav.freq, 22050);
    EXPECT_TRUE(wav.format == AUDIO_S16LSB || wav.format == AUDIO_S16MSB);
    double seconds = static_cast<double>(length) / (wav.freq * wav.channels * 2);
    EXPECT_GT(seconds, 1.2);
    EXPECT_LT(seconds, 1.8);
    SDL_FreeWAV(buffer);
}

} // namespace
