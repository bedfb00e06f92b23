// The checks made on data files before their loaders read them: regular files only.
#include "data_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
    std::ofstream(dir + "file") << "data";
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
    }
    alarm(0);
}

} // namespace
