// Main of every test program: SDL's dummy drivers unless the caller chose others, a temporary
// folder of the process's own, then GoogleTest.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char **argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The same cases run at once in several builds (normal, sanitizer, each handheld
    // architecture), so the files they write go to a folder no other process shares.
    const char *base = getenv("TMPDIR");
    std::string pattern =
        std::string(base != NULL && *base != '\0' ? base : "/tmp") + "/crossings-test-XXXXXX";
    if (mkdtemp(pattern.data()) == NULL) {
        perror("mkdtemp");
        return 1;
    }
    setenv("TEST_TMPDIR", (pattern + "/").c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    int status = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return status;
}
