// Counts the ARM instructions that the main thread executes in each marked stretch of a program
// run under qemu-arm with "-d in_asm,exec,nochain,strace" (bench/arm_frames.cpp makes the marks).
// Reads the log on standard input; prints one line per stretch with its instructions and the
// number of 32-byte lines of code they came from (what an instruction cache of that line size
// has to hold for it).
//
// qemu logs each translated block's instructions once ("IN:" and one line per instruction) and
// each execution of a block ("Trace CPU: ... [cs_base/pc/flags/cflags]"); with nochain every
// execution is logged. An execution counts the instructions of the block last translated at its
// address. The main thread is CPU 0. A mark is the system-call log line of write(-(1000 + 2K))
// (start of stretch K) or write(-(1001 + 2K)) (its end).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

namespace {

constexpr std::uint32_t CACHE_LINE_BYTES = 32;
constexpr std::uint32_t INSTRUCTION_BYTES = 4;

struct Stretch {
    std::uint64_t instructions = 0;
    // Each block run in the stretch, with its size in instructions.
    std::unordered_map<std::uint32_t, std::uint32_t> blocks;
    std::uint64_t unknownBlocks = 0;
    bool open = false;
    bool closed = false;
};

// The first hexadecimal number after the first '/' of a trace line's bracket: the block's address.
bool trace_pc(const char *line, std::uint32_t &pc) {
    const char *bracket = std::strchr(line, '[');
    const char *slash = bracket ? std::strchr(bracket, '/') : nullptr;
    if (slash == nullptr) {
        return false;
    }
    pc = static_cast<std::uint32_t>(std::strtoul(slash + 1, nullptr, 16));
    return true;
}

} // namespace

int main() {
    std::unordered_map<std::uint32_t, std::uint32_t> blockSize;
    std::map<int, Stretch> stretches;
    Stretch *current = nullptr;
    bool inBlock = false;
    std::uint32_t blockStart = 0;
    std::uint32_t blockCount = 0;
    char *line = nullptr;
    size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, stdin)) > 0) {
        if (std::strncmp(line, "Trace 0:", 8) == 0) {
            std::uint32_t pc = 0;
            if (current != nullptr && trace_pc(line, pc)) {
                auto found = blockSize.find(pc);
                if (found == blockSize.end()) {
                    // Blocks that qemu runs without translating them, such as the kernel's
                    // helper page, count as one instruction.
                    current->instructions++;
                    current->unknownBlocks++;
                } else {
                    current->instructions += found->second;
                    current->blocks.emplace(pc, found->second);
                }
            }
            continue;
        }
        if (std::strncmp(line, "IN:", 3) == 0) {
            inBlock = true;
            blockCount = 0;
            continue;
        }
        if (inBlock) {
            if (line[0] == '0' && line[1] == 'x') {
                if (blockCount == 0) {
                    blockStart = static_cast<std::uint32_t>(std::strtoul(line, nullptr, 16));
                }
                blockCount++;
                continue;
            }
            if (blockCount > 0) {
                blockSize[blockStart] = blockCount;
            }
            inBlock = false;
        }
        const char *write = std::strstr(line, " write(-");
        if (write != nullptr) {
            int fd = std::atoi(write + 8);
            if (fd >= 1000 && fd < 1100) {
                Stretch &stretch = stretches[(fd - 1000) / 2];
                if (fd % 2 == 0) {
                    stretch.open = true;
                    current = &stretch;
                } else {
                    stretch.closed = true;
                    current = nullptr;
                }
            }
        }
    }
    std::free(line);
    int status = 0;
    for (const auto &[number, stretch] : stretches) {
        std::set<std::uint32_t> lines;
        for (const auto &[pc, size] : stretch.blocks) {
            for (std::uint32_t k = 0; k < size; k++) {
                lines.insert((pc + k * INSTRUCTION_BYTES) / CACHE_LINE_BYTES);
            }
        }
        if (!stretch.open || !stretch.closed) {
            std::fprintf(stderr, "arm_trace_count: stretch %d was not both opened and closed\n",
                         number);
            status = 1;
        }
        std::printf("stretch=%d instructions=%llu code_lines=%zu untranslated_blocks=%llu\n",
                    number, static_cast<unsigned long long>(stretch.instructions), lines.size(),
                    static_cast<unsigned long long>(stretch.unknownBlocks));
    }
    if (stretches.empty()) {
        std::fprintf(stderr, "arm_trace_count: no marks in the log\n");
        status = 1;
    }
    return status;
}
