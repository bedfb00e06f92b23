// Checks of a data file made before its loader reads it.
#include "data_file.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The signature, then the IHDR chunk's length, type, width and height.
const int PNG_HEADER_SIZE = 24;
const uint32_t IHDR_LENGTH = 13;

uint32_t big_endian_32(const unsigned char *bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

// Opens path for reading when it is a regular file; returns the descriptor or -1. The stat
// comes first so that a device is never opened at all, and the open does not wait on a FIFO
// put there in the meantime; the fstat then checks what was really opened.
int open_regular(const char *path) {
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    int fd = open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads exactly size bytes; false at the end of the file or on an error.
bool read_exactly(int fd, unsigned char *buffer, int size) {
    int done = 0;
    while (done < size) {
        ssize_t got = read(fd, buffer + done, static_cast<size_t>(size - done));
        if (got <= 0) {
            return false;
        }
        done += static_cast<int>(got);
    }
    return true;
}

bool png_header_fits(int fd) {
    unsigned char header[PNG_HEADER_SIZE];
    if (!read_exactly(fd, header, PNG_HEADER_SIZE) ||
        memcmp(header, PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0 ||
        big_endian_32(header + 8) != IHDR_LENGTH || memcmp(header + 12, "IHDR", 4) != 0) {
        return false;
    }
    uint32_t width = big_endian_32(header + 16);
    uint32_t height = big_endian_32(header + 20);
    return width >= 1 && width <= MAX_PICTURE_SIDE && height >= 1 && height <= MAX_PICTURE_SIDE;
}

} // namespace

bool is_regular_file(const char *path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool is_safe_picture(const char *path) {
    int fd = open_regular(path);
    if (fd < 0) {
        return false;
    }
    bool fits = png_header_fits(fd);
    close(fd);
    return fits;
}
