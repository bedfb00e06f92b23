// The checks made on data files before their loaders read them: regular files only, pictures
// of a sane size, jingles in a format SDL's conversion handles and of a sane length, music of a
// sane size and of a kind the mixer reads safely.
#include "data_file.h"
#include "png_file.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A check that waits on a FIFO would hang the test; the alarm ends it instead.
const unsigned NO_BLOCK_SECONDS = 10;

// An empty directory of that name under the test's temporary directory.
std::string fresh_dir(const char *name) {
    std::string dir = testing::TempDir() + name + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct KindCase {
    const char *name;
    bool regular;
};

// Only a regular file, or a link to one, counts; whatever else stands under a data file's name
// is refused at once, without waiting on it.
TEST(DataFile, OnlyRegularFilesAndLinksToThemCount) {
    std::string dir = fresh_dir("data-file-kinds");
    std::vector<uint8_t> picture = png_file::header(320, 240);
    png_file::write(dir + "file", picture);
    ASSERT_EQ(mkdir((dir + "directory").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((dir + "fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("file", (dir + "link-to-file").c_str()), 0);
    ASSERT_EQ(symlink("fifo", (dir + "link-to-fifo").c_str()), 0);
    ASSERT_EQ(symlink("directory", (dir + "link-to-directory").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir + "link-to-device").c_str()), 0);
    ASSERT_EQ(symlink("nothing", (dir + "dangling-link").c_str()), 0);
    const KindCase cases[] = {
        {"file", true},
        {"link-to-file", true},
        {"missing", false},
        {"directory", false},
        {"fifo", false},
        {"link-to-fifo", false},
        {"link-to-directory", false},
        {"link-to-device", false},
        {"dangling-link", false},
    };
    alarm(NO_BLOCK_SECONDS);
    for (const KindCase &c : cases) {
        std::string path = dir + c.name;
        EXPECT_EQ(is_regular_file(path.c_str()), c.regular) << c.name;
        EXPECT_EQ(is_safe_picture(path.c_str()), c.regular) << c.name;
        EXPECT_FALSE(is_safe_jingle(path.c_str())) << c.name;
    }
    alarm(0);
}

struct PictureCase {
    const char *name;
    std::vector<uint8_t> bytes;
    bool safe;
};

std::vector<uint8_t> with_byte(std::vector<uint8_t> bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
}

// Pictures are PNG files of at most 1024 pixels a side, known from their first 24 bytes.
TEST(DataFile, PicturesArePngOfAtMost1024PixelsASide) {
    std::string dir = fresh_dir("data-file-pictures");
    std::vector<uint8_t> bmp = {'B', 'M'};
    bmp.resize(64, 0);
    std::vector<uint8_t> cut = png_file::header(320, 240);
    cut.resize(20);
    const PictureCase cases[] = {
        {"320x240", png_file::header(320, 240), true},
        {"1x1", png_file::header(1, 1), true},
        {"1024x1024", png_file::header(1024, 1024), true},
        {"1025 wide", png_file::header(1025, 1), false},
        {"1025 high", png_file::header(1, 1025), false},
        {"16000x16000", png_file::header(16000, 16000), false},
        {"0 wide", png_file::header(0, 240), false},
        {"0 high", png_file::header(320, 0), false},
        {"width with its top bit set", png_file::header(0x80000001u, 1), false},
        {"bad signature", with_byte(png_file::header(320, 240), 1, 'p'), false},
        {"IHDR of 12 bytes", with_byte(png_file::header(320, 240), 11, 12), false},
        {"another chunk first", with_byte(png_file::header(320, 240), 12, 'i'), false},
        {"header cut short", cut, false},
        {"BMP", bmp, false},
        {"empty", {}, false},
    };
    for (const PictureCase &c : cases) {
        std::string path = dir + c.name;
        png_file::write(path, c.bytes);
        EXPECT_EQ(is_safe_picture(path.c_str()), c.safe) << c.name;
    }
}

// One chunk of a RIFF file; length is written as given, data as it comes (no padding).
struct Chunk {
    std::string id;
    uint32_t length;
    std::vector<uint8_t> data;
};

void put_le(std::vector<uint8_t> &out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

std::vector<uint8_t> fmt_data(unsigned encoding, unsigned channels, uint32_t rate, unsigned bits) {
    std::vector<uint8_t> out;
    put_le(out, encoding, 2);
    put_le(out, channels, 2);
    put_le(out, rate, 4);
    put_le(out, rate * channels * bits / 8, 4);
    put_le(out, channels * bits / 8, 2);
    put_le(out, bits, 2);
    return out;
}

Chunk fmt(unsigned encoding, unsigned channels, uint32_t rate, unsigned bits) {
    return {"fmt ", 16, fmt_data(encoding, channels, rate, bits)};
}

std::vector<uint8_t> riff(const char *type, const std::vector<Chunk> &chunks) {
    std::vector<uint8_t> body;
    for (const Chunk &chunk : chunks) {
        body.insert(body.end(), chunk.id.begin(), chunk.id.end());
        put_le(body, chunk.length, 4);
        body.insert(body.end(), chunk.data.begin(), chunk.data.end());
    }
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    put_le(out, static_cast<uint32_t>(body.size() + 4), 4);
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

struct JingleCase {
    const char *name;
    std::vector<uint8_t> bytes;
    bool safe;
};

const unsigned PCM = 1;
const unsigned MS_ADPCM = 2;
const unsigned IMA_ADPCM = 0x11;

// Jingles are 8- or 16-bit PCM WAVs, mono or stereo, at 4 to 192 kHz, their format found where
// SDL's loader looks for it: the first chunk after any "fact" and "LIST" chunks.
TEST(DataFile, JinglesArePcmWavsOfARateAndChannelsSdlConverts) {
    std::string dir = fresh_dir("data-file-jingles");
    const Chunk data = {"data", 4, {0, 0, 0, 0}};
    const Chunk list = {"LIST", 4, {'I', 'N', 'F', 'O'}};
    const Chunk fact = {"fact", 4, {1, 0, 0, 0}};
    const Chunk oddList = {"LIST", 3, {'a', 'b', 'c'}};
    std::vector<uint8_t> shortFormat = fmt_data(PCM, 1, 22050, 16);
    shortFormat.resize(14);
    const JingleCase cases[] = {
        {"22050 Hz mono 16-bit", riff("WAVE", {fmt(PCM, 1, 22050, 16), data}), true},
        {"4000 Hz stereo 8-bit", riff("WAVE", {fmt(PCM, 2, 4000, 8), data}), true},
        {"192000 Hz stereo 16-bit", riff("WAVE", {fmt(PCM, 2, 192000, 16), data}), true},
        {"3999 Hz", riff("WAVE", {fmt(PCM, 1, 3999, 16), data}), false},
        {"192001 Hz", riff("WAVE", {fmt(PCM, 1, 192001, 16), data}), false},
        {"0 Hz", riff("WAVE", {fmt(PCM, 1, 0, 16), data}), false},
        {"2 Hz", riff("WAVE", {fmt(PCM, 1, 2, 16), data}), false},
        {"20 MHz", riff("WAVE", {fmt(PCM, 1, 20000000, 16), data}), false},
        {"0 channels", riff("WAVE", {fmt(PCM, 0, 22050, 16), data}), false},
        {"3 channels", riff("WAVE", {fmt(PCM, 3, 22050, 16), data}), false},
        // SDL keeps the channel count in 8 bits, so this one would pass as 2.
        {"258 channels", riff("WAVE", {fmt(PCM, 258, 22050, 16), data}), false},
        {"24-bit", riff("WAVE", {fmt(PCM, 1, 22050, 24), data}), false},
        {"MS ADPCM", riff("WAVE", {fmt(MS_ADPCM, 1, 22050, 4), data}), false},
        {"IMA ADPCM", riff("WAVE", {fmt(IMA_ADPCM, 1, 22050, 4), data}), false},
        {"LIST and fact first", riff("WAVE", {list, fact, fmt(PCM, 1, 22050, 16), data}), true},
        {"LIST first at 2 Hz", riff("WAVE", {list, fmt(PCM, 1, 2, 16), data}), false},
        {"odd LIST, unpadded", riff("WAVE", {oddList, fmt(PCM, 1, 22050, 16), data}), true},
        {"data first", riff("WAVE", {data, fmt(PCM, 1, 22050, 16)}), false},
        {"format of 14 bytes", riff("WAVE", {{"fmt ", 14, shortFormat}, data}), false},
        {"LIST past the end", riff("WAVE", {{"LIST", 1000, {}}}), false},
        // As a 32-bit off_t this length would step back onto the same chunk for ever.
        {"LIST of almost 4 GB", riff("WAVE", {{"LIST", 0xfffffff8u, {}}, data}), false},
        {"not WAVE", riff("AVI ", {fmt(PCM, 1, 22050, 16), data}), false},
        {"empty", {}, false},
    };
    for (const JingleCase &c : cases) {
        std::string path = dir + c.name;
        png_file::write(path, c.bytes);
        EXPECT_EQ(is_safe_jingle(path.c_str()), c.safe) << c.name;
    }
}

// The file, holes and all, as it stands on disk: a sparse file of that size, its sound chunk
// claiming the rest of it after the headers.
void write_sized_jingle(const std::string &path, unsigned channels, uint32_t rate, unsigned bits,
                        uint64_t size) {
    const uint32_t headers = 44;
    std::vector<uint8_t> bytes =
        riff("WAVE",
             {fmt(PCM, channels, rate, bits), {"data", static_cast<uint32_t>(size - headers), {}}});
    png_file::write(path, bytes);
    std::filesystem::resize_file(path, size);
}

struct SizedJingleCase {
    const char *name;
    unsigned channels;
    uint32_t rate;
    unsigned bits;
    uint64_t size;
    bool safe;
};

const uint64_t MIB = 1024 * 1024;

// A jingle file holds at most ten seconds of its own sound, and at most 4 MiB whatever its rate;
// what its chunks claim beyond that is never read.
TEST(DataFile, JinglesHoldAtMostTenSecondsAndFourMiB) {
    std::string dir = fresh_dir("data-file-jingle-sizes");
    const SizedJingleCase cases[] = {
        {"the game's own, 1.5 s", 1, 22050, 16, 66194, true},
        {"10 s at 22050 Hz mono 16-bit", 1, 22050, 16, 441000, true},
        {"a byte more", 1, 22050, 16, 441001, false},
        {"10 s at 4000 Hz mono 8-bit", 1, 4000, 8, 40000, true},
        {"11 s at 4000 Hz mono 8-bit", 1, 4000, 8, 44000, false},
        {"4 MiB at 192000 Hz stereo 16-bit", 2, 192000, 16, 4 * MIB, true},
        {"a byte more than 4 MiB", 2, 192000, 16, 4 * MIB + 1, false},
        {"64 MiB", 2, 44100, 16, 64 * MIB, false},
        {"300 MiB at 4000 Hz mono 8-bit", 1, 4000, 8, 300 * MIB, false},
        {"1 GiB", 1, 4000, 8, 1024 * MIB, false},
        {"4 GiB and more", 2, 192000, 16, 4096 * MIB + 4, false},
    };
    for (const SizedJingleCase &c : cases) {
        std::string path = dir + c.name;
        write_sized_jingle(path, c.channels, c.rate, c.bits, c.size);
        EXPECT_EQ(is_safe_jingle(path.c_str()), c.safe) << c.name;
        std::filesystem::remove(path);
    }
}

// Jingle formats around the check's bounds and past them, for the tests that ask the check which
// ones it takes: 8- and 16-bit, one to three channels, and rates from 500 Hz (SDL's conversion to
// 96 kHz then needs one step more than its table holds) to 1536 kHz (one more down to 8 kHz).
const unsigned PROBE_BITS[] = {8, 16};
const unsigned PROBE_CHANNELS[] = {1, 2, 3};
const uint32_t PROBE_RATES[] = {500,   3999,  4000,   11025,  22050,  44100,
                                48000, 96000, 192000, 192001, 1536000};

Uint16 sdl_format(unsigned bits) {
    return bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
}

// The bounds keep the mixer's conversion buffer, which it keeps for the whole run, small: for
// the largest file the check takes of every format, into every output format the mixer may be
// given (SDL 2 under sdl12-compat reckons its buffers more generously than classic SDL). The
// sizes tried are those at the bounds: ten seconds of the format's sound, 4 MiB, and a byte more
// of each.
TEST(DataFile, AcceptedJinglesConvertInAFewMiB) {
    std::string dir = fresh_dir("data-file-jingle-buffers");
    const uint64_t mostBuffer = (SDL_Linked_Version()->patch >= 50 ? 32 : 8) * MIB;
    uint64_t largest = 0;
    int accepted = 0;
    for (unsigned bits : PROBE_BITS) {
        for (unsigned channels : PROBE_CHANNELS) {
            for (uint32_t rate : PROBE_RATES) {
                const uint64_t tenSeconds = uint64_t(rate) * channels * (bits / 8) * 10;
                for (uint64_t size : {tenSeconds, tenSeconds + 1, 4 * MIB, 4 * MIB + 1}) {
                    std::string path = dir + "jingle";
                    write_sized_jingle(path, channels, rate, bits, size);
                    const bool safe = is_safe_jingle(path.c_str());
                    std::filesystem::remove(path);
                    if (!safe) {
                        continue;
                    }
                    accepted++;
                    for (Uint16 outFormat : {AUDIO_S16LSB, AUDIO_U8}) {
                        for (int outChannels = 1; outChannels <= 2; outChannels++) {
                            for (int outRate : {8000, 11025, 22050, 44100, 48000, 96000}) {
                                SDL_AudioCVT cvt = {};
                                SDL_BuildAudioCVT(&cvt, sdl_format(bits),
                                                  static_cast<Uint8>(channels),
                                                  static_cast<int>(rate), outFormat,
                                                  static_cast<Uint8>(outChannels), outRate);
                                largest = std::max(largest, size * cvt.len_mult);
                            }
                        }
                    }
                }
            }
        }
    }
    ASSERT_GT(accepted, 0) << "the check takes no jingle at all";
    EXPECT_LE(largest, mostBuffer) << "conversion buffer of " << largest << " bytes";
    RecordProperty("largest_buffer", static_cast<int>(largest));
}

// The game's own module, as the build copies it beside the tests.
std::vector<uint8_t> game_module() {
    std::ifstream in("data/music/current.mod", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Music files are regular files of at most 8 MiB, a ProTracker module's largest being 4.1 MiB.
TEST(DataFile, MusicIsAtMostEightMiB) {
    std::string dir = fresh_dir("data-file-music");
    const std::vector<uint8_t> module = game_module();
    ASSERT_GT(module.size(), 1084u);
    struct MusicCase {
        const char *name;
        uint64_t size;
        bool safe;
    };
    const MusicCase cases[] = {
        {"the game's own size", module.size(), true}, {"8 MiB", 8 * MIB, true},
        {"a byte more", 8 * MIB + 1, false},          {"300 MiB", 300 * MIB, false},
        {"4 GiB and more", 4096 * MIB + 4, false},
    };
    for (const MusicCase &c : cases) {
        std::string path = dir + c.name;
        png_file::write(path, module);
        std::filesystem::resize_file(path, c.size);
        EXPECT_EQ(is_safe_music(path.c_str()), c.safe) << c.name;
        std::filesystem::remove(path);
    }
    ASSERT_EQ(mkdir((dir + "directory").c_str(), 0755), 0);
    EXPECT_FALSE(is_safe_music((dir + "directory").c_str()));
    EXPECT_FALSE(is_safe_music((dir + "missing").c_str()));
}

// bytes with text written over them at offset, the file grown to hold it when it is shorter.
std::vector<uint8_t> with_text(std::vector<uint8_t> bytes, size_t offset, const std::string &text) {
    if (bytes.size() < offset + text.size()) {
        bytes.resize(offset + text.size(), 0);
    }
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

// A module-sized file of zeros with text at offset: a format's signature where MikMod looks.
std::vector<uint8_t> signed_file(size_t offset, const std::string &text) {
    return with_text(std::vector<uint8_t>(2048, 0), offset, text);
}

struct MusicCase {
    std::string name;
    std::vector<uint8_t> bytes;
    bool safe;
};

void expect_music_cases(const char *dirName, const std::vector<MusicCase> &cases) {
    std::string dir = fresh_dir(dirName);
    for (const MusicCase &c : cases) {
        std::string path = dir + c.name;
        png_file::write(path, c.bytes);
        EXPECT_EQ(is_safe_music(path.c_str()), c.safe) << c.name;
    }
}

// Modules are taken by the signature MikMod tells their format by, in the order its loaders try
// them: the common trackers' formats, never a loader with a worse record (MTM, ASY and the rest),
// and never a file without one, which MikMod would take for a 15-sample module whatever it holds.
TEST(DataFile, MusicModulesAreTakenByTheirSignature) {
    const std::vector<uint8_t> module = game_module();
    std::vector<uint8_t> noSignature = module;
    std::fill(noSignature.begin() + 1080, noSignature.begin() + 1084, 0);
    std::vector<MusicCase> cases = {
        {"the game's own module", module, true},
        {"ProTracker M!K!", with_text(module, 1080, "M!K!"), true},
        {"StarTrekker FLT4", with_text(module, 1080, "FLT4"), true},
        {"4CHN", with_text(module, 1080, "4CHN"), true},
        {"6CHN", with_text(module, 1080, "6CHN"), true},
        {"8CHN", with_text(module, 1080, "8CHN"), true},
        {"Scream Tracker 3", signed_file(44, "SCRM"), true},
        {"Impulse Tracker", signed_file(0, "IMPM"), true},
        {"FastTracker 2", signed_file(0, "Extended Module: "), true},
        {"no signature (15 samples)", noSignature, false},
        {"MultiTracker", signed_file(0, "MTM\x10"), false},
        {"ASYLUM", signed_file(0, "ASYLUM Music Format V1.0"), false},
        {"Composer 669", signed_file(0, "if"), false},
        {"OctaMED", signed_file(0, "MMD0"), false},
        {"Oktalyzer", signed_file(0, "OKTASONG"), false},
        {"Scream Tracker 2", signed_file(20, "!Scream!"), false},
        {"Ultra Tracker", signed_file(0, "MAS_UTrack_V004"), false},
        {"Farandole", signed_file(0, "FAR\xfe"), false},
        {"Imago Orpheus", signed_file(60, "IM10"), false},
        {"Unreal package", signed_file(0, "\xc1\x83\x2a\x9e"), false},
        // MikMod tries the 669 and AMF loaders before the ProTracker one: a module whose title
        // starts with their signatures is theirs.
        {"M.K. titled \"if\"", with_text(module, 0, "if only"), false},
        {"M.K. titled \"AMF\"", with_text(module, 0, "AMF tune"), false},
        // The mixer tells its own kinds before MikMod sees the file.
        {"M.K. titled \"OggS\"", with_text(module, 0, "OggS"), false},
        {"Ogg", signed_file(0, "OggS"), false},
        {"FLAC", signed_file(0, "fLaC"), false},
        {"MIDI", signed_file(0, "MThd"), false},
        {"MP3 with a tag", signed_file(0, std::string("ID3\0", 4)), false},
        {"MP3 frame", signed_file(0, "\xff\xfb\x90\x00"), false},
        {"RIFF that is not a WAVE", signed_file(0, "RIFF\x10\0\0\0DSMF"), false},
        {"text", std::vector<uint8_t>(2048, 'a'), false},
    };
    // SDL_mixer reads 12 bytes to tell the kind and leaks its file when it cannot.
    for (size_t size = 0; size < 12; size++) {
        cases.push_back({"the module cut to " + std::to_string(size) + " bytes",
                         std::vector<uint8_t>(module.begin(), module.begin() + size), false});
    }
    expect_music_cases("data-file-modules", cases);
}
// The formats the check takes are safe: for every output format the mixer may be given, SDL's
// conversion needs no more steps than its fixed table holds, the last entry ending the list. The
// table is zeroed first, so a list that ran one past it shows in its last entry.
TEST(DataFile, AcceptedJinglesConvertWithinSdlsTableOfSteps) {
    std::string dir = fresh_dir("data-file-jingle-formats");
    const Chunk data = {"data", 4, {0, 0, 0, 0}};
    struct Format {
        Uint16 format;
        int channels;
        int rate;
    };
    std::vector<Format> jingles;
    for (unsigned bits : PROBE_BITS) {
        for (unsigned channels : PROBE_CHANNELS) {
            for (uint32_t rate : PROBE_RATES) {
                std::string path = dir + "jingle";
                png_file::write(path, riff("WAVE", {fmt(PCM, channels, rate, bits), data}));
                if (is_safe_jingle(path.c_str())) {
                    jingles.push_back(
                        {sdl_format(bits), static_cast<int>(channels), static_cast<int>(rate)});
                }
            }
        }
    }
    ASSERT_FALSE(jingles.empty()) << "the check takes no jingle at all";
    if (SDL_Linked_Version()->patch >= 50) {
        // sdl12-compat converts through SDL 2 and keeps its own values in the table's last
        // entries: there is no list of steps to run past (the handheld port's tests run on it).
        GTEST_SKIP() << "sdl12-compat builds no list of conversion steps";
    }
    std::vector<Format> outputs;
    for (Uint16 format : {AUDIO_S16LSB, AUDIO_S16MSB, AUDIO_U8, AUDIO_S8}) {
        for (int channels = 1; channels <= 2; channels++) {
            for (int rate : {8000, 11025, 22050, 44100, 48000, 96000}) {
                outputs.push_back({format, channels, rate});
            }
        }
    }
    const int tableSteps =
        static_cast<int>(sizeof(SDL_AudioCVT::filters) / sizeof(SDL_AudioCVT::filters[0])) - 1;
    for (const Format &in : jingles) {
        for (const Format &out : outputs) {
            SDL_AudioCVT cvt = {};
            SDL_BuildAudioCVT(&cvt, in.format, static_cast<Uint8>(in.channels), in.rate, out.format,
                              static_cast<Uint8>(out.channels), out.rate);
            EXPECT_EQ(cvt.filters[tableSteps], nullptr)
                << std::hex << in.format << std::dec << " " << in.channels << " ch " << in.rate
                << " Hz to " << std::hex << out.format << std::dec << " " << out.channels << " ch "
                << out.rate << " Hz";
        }
    }
}

} // namespace

namespace {

// Music as a WAV goes to the mixer's WAV streamer: its format chunk must come first (another
// first chunk it frees twice), convert as the jingle's does, and its sound lie within the file.
TEST(DataFile, MusicWavsHaveTheirFormatFirstAndConvertSafely) {
    const Chunk data = {"data", 8, std::vector<uint8_t>(8, 0)};
    const Chunk junk = {"JUNK", 4, {0, 0, 0, 0}};
    const Chunk list = {"LIST", 4, {'I', 'N', 'F', 'O'}};
    std::vector<uint8_t> shortFormat = fmt_data(PCM, 1, 22050, 16);
    shortFormat.resize(14);
    const std::vector<MusicCase> cases = {
        {"22050 Hz mono 16-bit", riff("WAVE", {fmt(PCM, 1, 22050, 16), data}), true},
        {"4000 Hz stereo 8-bit", riff("WAVE", {fmt(PCM, 2, 4000, 8), data}), true},
        {"192000 Hz stereo 16-bit", riff("WAVE", {fmt(PCM, 2, 192000, 16), data}), true},
        {"JUNK between format and sound", riff("WAVE", {fmt(PCM, 1, 22050, 16), junk, data}), true},
        {"JUNK first", riff("WAVE", {junk, fmt(PCM, 1, 22050, 16), data}), false},
        {"LIST first", riff("WAVE", {list, fmt(PCM, 1, 22050, 16), data}), false},
        {"data first", riff("WAVE", {data, fmt(PCM, 1, 22050, 16)}), false},
        {"0 Hz", riff("WAVE", {fmt(PCM, 1, 0, 16), data}), false},
        {"1 Hz", riff("WAVE", {fmt(PCM, 1, 1, 16), data}), false},
        {"3999 Hz", riff("WAVE", {fmt(PCM, 1, 3999, 16), data}), false},
        {"192001 Hz", riff("WAVE", {fmt(PCM, 1, 192001, 16), data}), false},
        {"20 MHz", riff("WAVE", {fmt(PCM, 1, 20000000, 16), data}), false},
        {"0 channels", riff("WAVE", {fmt(PCM, 0, 22050, 16), data}), false},
        {"3 channels", riff("WAVE", {fmt(PCM, 3, 22050, 16), data}), false},
        {"24-bit", riff("WAVE", {fmt(PCM, 1, 22050, 24), data}), false},
        {"MS ADPCM", riff("WAVE", {fmt(MS_ADPCM, 1, 22050, 4), data}), false},
        {"format of 14 bytes", riff("WAVE", {{"fmt ", 14, shortFormat}, data}), false},
        {"format chunk past the end", riff("WAVE", {{"fmt ", 1000, fmt_data(PCM, 1, 22050, 16)}}),
         false},
        {"no sound chunk", riff("WAVE", {fmt(PCM, 1, 22050, 16)}), false},
        {"no sound chunk, JUNK to the end",
         riff("WAVE", {fmt(PCM, 1, 22050, 16), {"JUNK", 4, {0, 0}}}), false},
        {"sound past the end", riff("WAVE", {fmt(PCM, 1, 22050, 16), {"data", 100, {0, 0}}}),
         false},
        {"sound of half a frame", riff("WAVE", {fmt(PCM, 2, 22050, 16), {"data", 2, {0, 0}}}),
         false},
        {"header alone", riff("WAVE", {}), false},
    };
    expect_music_cases("data-file-music-wavs", cases);
}

void put_be(std::vector<uint8_t> &out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; i--) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// A whole number of Hz as the 80-bit float of an AIFF's COMM chunk.
std::vector<uint8_t> extended(uint32_t rate) {
    std::vector<uint8_t> out;
    if (rate == 0) {
        return std::vector<uint8_t>(10, 0);
    }
    int exponent = 31;
    while ((rate >> exponent) == 0) {
        exponent--;
    }
    put_be(out, 16383 + exponent, 2);
    put_be(out, uint64_t(rate) << (63 - exponent), 8);
    return out;
}

struct AiffChunk {
    std::string id;
    std::vector<uint8_t> data;
    uint32_t length;
};

AiffChunk comm(unsigned channels, uint32_t frames, unsigned bits, uint32_t rate) {
    std::vector<uint8_t> out;
    put_be(out, channels, 2);
    put_be(out, frames, 4);
    put_be(out, bits, 2);
    std::vector<uint8_t> rateBytes = extended(rate);
    out.insert(out.end(), rateBytes.begin(), rateBytes.end());
    return {"COMM", out, 18};
}

AiffChunk ssnd(uint32_t soundBytes) {
    std::vector<uint8_t> out(8 + soundBytes, 0);
    return {"SSND", out, 8 + soundBytes};
}

std::vector<uint8_t> form(const char *type, const std::vector<AiffChunk> &chunks) {
    std::vector<uint8_t> body;
    for (const AiffChunk &chunk : chunks) {
        body.insert(body.end(), chunk.id.begin(), chunk.id.end());
        put_be(body, chunk.length, 4);
        body.insert(body.end(), chunk.data.begin(), chunk.data.end());
    }
    std::vector<uint8_t> out = {'F', 'O', 'R', 'M'};
    put_be(out, body.size() + 4, 4);
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Music as an AIFF goes to the same streamer, which walks the chunks until it has both the
// format and the sound: the format must convert as the jingle's does and the sound lie in the file.
TEST(DataFile, MusicAiffsConvertSafelyAndHoldTheirSound) {
    AiffChunk zeroLength = {"MARK", {}, 0};
    AiffChunk pastEnd = {"MARK", {0, 0}, 1000};
    const std::vector<MusicCase> cases = {
        {"22050 Hz mono 16-bit", form("AIFF", {comm(1, 4, 16, 22050), ssnd(8)}), true},
        {"44100 Hz stereo 8-bit", form("AIFF", {comm(2, 4, 8, 44100), ssnd(8)}), true},
        {"4000 Hz", form("AIFF", {comm(1, 4, 16, 4000), ssnd(8)}), true},
        {"192000 Hz", form("AIFF", {comm(1, 4, 16, 192000), ssnd(8)}), true},
        {"sound first", form("AIFF", {ssnd(8), comm(1, 4, 16, 22050)}), true},
        {"0 Hz", form("AIFF", {comm(1, 4, 16, 0), ssnd(8)}), false},
        {"1 Hz", form("AIFF", {comm(1, 4, 16, 1), ssnd(8)}), false},
        {"3999 Hz", form("AIFF", {comm(1, 4, 16, 3999), ssnd(8)}), false},
        {"192001 Hz", form("AIFF", {comm(1, 4, 16, 192001), ssnd(8)}), false},
        {"20 MHz", form("AIFF", {comm(1, 4, 16, 20000000), ssnd(8)}), false},
        {"0 channels", form("AIFF", {comm(0, 4, 16, 22050), ssnd(8)}), false},
        {"3 channels", form("AIFF", {comm(3, 4, 16, 22050), ssnd(24)}), false},
        {"24-bit", form("AIFF", {comm(1, 4, 24, 22050), ssnd(12)}), false},
        {"more frames than the file holds", form("AIFF", {comm(1, 5, 16, 22050), ssnd(8)}), false},
        {"no sound", form("AIFF", {comm(1, 4, 16, 22050)}), false},
        {"no format", form("AIFF", {ssnd(8)}), false},
        {"a chunk of length 0 first", form("AIFF", {zeroLength, comm(1, 4, 16, 22050), ssnd(8)}),
         false},
        {"a chunk past the end", form("AIFF", {comm(1, 4, 16, 22050), pastEnd}), false},
        {"AIFF-C", form("AIFC", {comm(1, 4, 16, 22050), ssnd(8)}), false},
        {"FORM of another kind", form("8SVX", {comm(1, 4, 16, 22050), ssnd(8)}), false},
    };
    expect_music_cases("data-file-music-aiffs", cases);
}

} // namespace
