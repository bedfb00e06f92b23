// The checks made on data files before their loaders read them: regular files only, pictures
// of a sane size.
#include "data_file.h"
#include "png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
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

} // namespace
