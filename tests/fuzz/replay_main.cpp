// A main for the fuzz targets without libFuzzer: runs the target once on every file named on the
// command line, or in a folder named there, in the order of their names; a crash or a
// sanitizer's report ends it as it would the fuzzer. The suite replays the seeds and the kept
// regressions this way, in every build.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; i++) {
        std::filesystem::path named = std::filesystem::absolute(argv[i]);
        if (std::filesystem::is_directory(named)) {
            std::vector<std::string> inFolder;
            for (const auto &entry : std::filesystem::directory_iterator(named)) {
                if (entry.is_regular_file()) {
                    inFolder.push_back(entry.path().string());
                }
            }
            std::sort(inFolder.begin(), inFolder.end());
            inputs.insert(inputs.end(), inFolder.begin(), inFolder.end());
        } else if (std::filesystem::is_regular_file(named)) {
            inputs.push_back(named.string());
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 2;
        }
    }
    LLVMFuzzerInitialize(&argc, &argv);
    for (const std::string &input : inputs) {
        std::ifstream in(input, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        std::printf("input %s (%zu bytes)\n", input.c_str(), bytes.size());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
