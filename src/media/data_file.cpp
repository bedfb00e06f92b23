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

const int RIFF_HEADER_SIZE = 12;
const int CHUNK_HEADER_SIZE = 8;
const uint32_t FORMAT_SIZE = 16;
const unsigned WAVE_PCM = 1;

uint32_t big_endian_32(const unsigned char *bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

uint32_t little_endian_32(const unsigned char *bytes) {
    return (static_cast<uint32_t>(bytes[3]) << 24) | (static_cast<uint32_t>(bytes[2]) << 16) |
           (static_cast<uint32_t>(bytes[1]) << 8) | static_cast<uint32_t>(bytes[0]);
}

unsigned little_endian_16(const unsigned char *bytes) {
    return (static_cast<unsigned>(bytes[1]) << 8) | static_cast<unsigned>(bytes[0]);
}

// Opens path for reading when it is a regular file; returns the descriptor or -1. The stat
// comes first so that a device is never opened at all, and the open does not wait on a FIFO
// put there in the meantime; the fstat then checks what was really opened.
int open_regular(const char *path) {
    if (!is_regular_file(path)) {
        return -1;
    }
    int fd = open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    struct stat info;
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

// Whether the file starts with a PNG signature and an IHDR chunk claiming 1 to
// MAX_PICTURE_SIDE pixels each way.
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

// Whether the file is a RIFF WAVE whose format the mixer converts safely. The format chunk is
// taken where SDL's WAV loader takes it: the first chunk after the RIFF header that is not
// "fact" or "LIST", those being skipped by their length, unpadded.
bool wave_format_fits(int fd) {
    struct stat info;
    unsigned char bytes[RIFF_HEADER_SIZE];
    if (fstat(fd, &info) != 0 || !read_exactly(fd, bytes, RIFF_HEADER_SIZE) ||
        memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0) {
        return false;
    }
    off_t position = RIFF_HEADER_SIZE;
    for (;;) {
        if (!read_exactly(fd, bytes, CHUNK_HEADER_SIZE)) {
            return false;
        }
        position += CHUNK_HEADER_SIZE;
        if (memcmp(bytes, "fact", 4) != 0 && memcmp(bytes, "LIST", 4) != 0) {
            break;
        }
        // Compared with what is left of the file, so that no length wraps a 32-bit off_t.
        uint32_t length = little_endian_32(bytes + 4);
        if (length > static_cast<uint64_t>(info.st_size - position)) {
            return false;
        }
        position += static_cast<off_t>(length);
        if (lseek(fd, position, SEEK_SET) != position) {
            return false;
        }
    }
    // SDL takes the format's 16 bytes from the chunk whatever its length: a shorter one would
    // have it read past what it loaded.
    if (memcmp(bytes, "fmt ", 4) != 0 || little_endian_32(bytes + 4) < FORMAT_SIZE) {
        return false;
    }
    unsigned char format[FORMAT_SIZE];
    if (!read_exactly(fd, format, FORMAT_SIZE)) {
        return false;
    }
    unsigned encoding = little_endian_16(format);
    unsigned channels = little_endian_16(format + 2);
    uint32_t rate = little_endian_32(format + 4);
    unsigned bits = little_endian_16(format + 14);
    if (encoding != WAVE_PCM || (bits != 8 && bits != 16) || channels < 1 ||
        channels > MAX_JINGLE_CHANNELS || rate < MIN_JINGLE_RATE || rate > MAX_JINGLE_RATE) {
        return false;
    }
    // The file's size bounds whatever any loader takes for its sound, whichever chunk it finds.
    uint32_t longest = rate * channels * (bits / 8) * MAX_JINGLE_SECONDS;
    if (longest > MAX_JINGLE_BYTES) {
        longest = MAX_JINGLE_BYTES;
    }
    return info.st_size <= static_cast<off_t>(longest);
}

bool music_size_fits(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 && info.st_size <= static_cast<off_t>(MAX_MUSIC_BYTES);
}

// Opens path when it is a regular file and runs check on it; false when it is not one.
bool check_regular_file(const char *path, bool (*check)(int fd)) {
    int fd = open_regular(path);
    if (fd < 0) {
        return false;
    }
    bool passed = check(fd);
    close(fd);
    return passed;
}

} // namespace

bool is_regular_file(const char *path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool is_safe_picture(const char *path) {
    return check_regular_file(path, png_header_fits);
}

bool is_safe_jingle(const char *path) {
    return check_regular_file(path, wave_format_fits);
}

bool is_safe_music(const char *path) {
    return check_regular_file(path, music_size_fits);
}
