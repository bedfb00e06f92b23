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

const uint32_t MIXER_PROBE_SIZE = 12;
// Enough for a ProTracker module's signature, at 1080.
const uint32_t MUSIC_HEAD_SIZE = 1084;
// An AIFF's COMM chunk: channels, frames, bits per sample and the rate; its SSND chunk: the
// offset of the sound and the block size.
const uint32_t AIFF_COMM_SIZE = 18;
const int AIFF_RATE_SIZE = 10;
const uint32_t AIFF_SSND_SIZE = 8;
const unsigned AIFF_EXPONENT_BIAS = 16383;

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

// Whether a PCM format is one the mixer's rate and channel conversion takes safely.
bool pcm_converts(unsigned channels, uint32_t rate, unsigned bits) {
    return (bits == 8 || bits == 16) && channels >= 1 && channels <= MAX_JINGLE_CHANNELS &&
           rate >= MIN_JINGLE_RATE && rate <= MAX_JINGLE_RATE;
}

// Reads a WAVE's format chunk from its first 16 bytes: whether it is PCM that converts safely,
// with its channels, rate and bits per sample.
bool pcm_format_fits(const unsigned char format[FORMAT_SIZE], unsigned *channels, uint32_t *rate,
                     unsigned *bits) {
    *channels = little_endian_16(format + 2);
    *rate = little_endian_32(format + 4);
    *bits = little_endian_16(format + 14);
    return little_endian_16(format) == WAVE_PCM && pcm_converts(*channels, *rate, *bits);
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
    unsigned channels = 0;
    uint32_t rate = 0;
    unsigned bits = 0;
    if (!read_exactly(fd, format, FORMAT_SIZE) ||
        !pcm_format_fits(format, &channels, &rate, &bits)) {
        return false;
    }
    // The file's size bounds whatever any loader takes for its sound, whichever chunk it finds.
    uint32_t longest = rate * channels * (bits / 8) * MAX_JINGLE_SECONDS;
    if (longest > MAX_JINGLE_BYTES) {
        longest = MAX_JINGLE_BYTES;
    }
    return info.st_size <= static_cast<off_t>(longest);
}

// The start of a music file, as much of it as the checks below look at: the mixer tells a
// file's kind from its first 12 bytes, MikMod a module's from its first 1084.
struct MusicHead {
    unsigned char bytes[MUSIC_HEAD_SIZE];
    uint32_t length;
    off_t fileSize;
};

bool head_has(const MusicHead &head, uint32_t offset, const char *signature) {
    size_t length = strlen(signature);
    return offset + length <= head.length && memcmp(head.bytes + offset, signature, length) == 0;
}

// Reads the chunk header at position: its four-letter type in type and its length, which must
// lie within the file; false when it does not or the header cannot be read.
bool read_chunk_header(int fd, off_t position, off_t fileSize, bool bigEndian, char type[4],
                       uint32_t *length) {
    unsigned char header[CHUNK_HEADER_SIZE];
    if (position > fileSize - CHUNK_HEADER_SIZE || lseek(fd, position, SEEK_SET) != position ||
        !read_exactly(fd, header, CHUNK_HEADER_SIZE)) {
        return false;
    }
    memcpy(type, header, 4);
    *length = bigEndian ? big_endian_32(header + 4) : little_endian_32(header + 4);
    return *length <= static_cast<uint64_t>(fileSize - position - CHUNK_HEADER_SIZE);
}

// Whether a RIFF WAVE music file is one the mixer's WAV streamer reads and converts safely. The
// streamer takes the first chunk for the format only if it is "fmt " (another one it frees
// twice), then looks for "data" chunk by chunk, unpadded, and streams the sound from there.
bool music_wave_fits(int fd, const MusicHead &head) {
    char type[4];
    uint32_t length = 0;
    unsigned char format[FORMAT_SIZE];
    unsigned channels = 0;
    uint32_t rate = 0;
    unsigned bits = 0;
    if (!read_chunk_header(fd, RIFF_HEADER_SIZE, head.fileSize, false, type, &length) ||
        memcmp(type, "fmt ", 4) != 0 || length < FORMAT_SIZE ||
        !read_exactly(fd, format, FORMAT_SIZE) ||
        !pcm_format_fits(format, &channels, &rate, &bits)) {
        return false;
    }
    off_t position = RIFF_HEADER_SIZE + CHUNK_HEADER_SIZE + static_cast<off_t>(length);
    for (;;) {
        if (!read_chunk_header(fd, position, head.fileSize, false, type, &length)) {
            return false;
        }
        if (memcmp(type, "data", 4) == 0) {
            return length % (channels * (bits / 8)) == 0;
        }
        position += CHUNK_HEADER_SIZE + static_cast<off_t>(length);
    }
}

// The rate in an AIFF's COMM chunk, an 80-bit float, as a whole number of Hz; 0 when it is not
// between 2 and 2^31 Hz, where no rate the mixer takes lies.
uint32_t aiff_rate(const unsigned char rate[AIFF_RATE_SIZE]) {
    unsigned exponent = (static_cast<unsigned>(rate[0]) << 8) | rate[1];
    if (exponent < AIFF_EXPONENT_BIAS + 1 || exponent > AIFF_EXPONENT_BIAS + 30) {
        return 0;
    }
    return big_endian_32(rate + 2) >> (AIFF_EXPONENT_BIAS + 31 - exponent);
}

// Whether an AIFF music file is one the mixer's WAV streamer reads and converts safely: chunk by
// chunk, unpadded, as the streamer walks them until it has both, a COMM chunk with a format
// that converts safely and an SSND chunk whose sound lies within the file.
bool music_aiff_fits(int fd, const MusicHead &head) {
    if (!head_has(head, 8, "AIFF")) {
        return false;
    }
    unsigned channels = 0;
    uint32_t rate = 0;
    unsigned bits = 0;
    uint64_t frames = 0;
    off_t soundStart = 0;
    bool haveFormat = false;
    bool haveSound = false;
    off_t position = RIFF_HEADER_SIZE;
    while (!haveFormat || !haveSound) {
        char type[4];
        uint32_t length = 0;
        if (!read_chunk_header(fd, position, head.fileSize, true, type, &length) || length == 0) {
            return false;
        }
        position += CHUNK_HEADER_SIZE;
        if (memcmp(type, "COMM", 4) == 0) {
            unsigned char comm[AIFF_COMM_SIZE];
            if (length < AIFF_COMM_SIZE || !read_exactly(fd, comm, AIFF_COMM_SIZE)) {
                return false;
            }
            channels = (static_cast<unsigned>(comm[0]) << 8) | comm[1];
            frames = big_endian_32(comm + 2);
            bits = (static_cast<unsigned>(comm[6]) << 8) | comm[7];
            rate = aiff_rate(comm + 8);
            haveFormat = true;
        } else if (memcmp(type, "SSND", 4) == 0) {
            unsigned char ssnd[AIFF_SSND_SIZE];
            if (length < AIFF_SSND_SIZE || !read_exactly(fd, ssnd, AIFF_SSND_SIZE)) {
                return false;
            }
            soundStart = position + AIFF_SSND_SIZE + static_cast<off_t>(big_endian_32(ssnd));
            haveSound = true;
        }
        position += static_cast<off_t>(length);
    }
    return pcm_converts(channels, rate, bits) && soundStart <= head.fileSize &&
           frames * channels * (bits / 8) <= static_cast<uint64_t>(head.fileSize - soundStart);
}

// What a music file is taken for, by the first signature it carries in the order that the mixer
// and then MikMod try them.
enum MusicKind { MUSIC_REFUSED, MUSIC_MODULE, MUSIC_WAVE, MUSIC_AIFF };

struct MusicSignature {
    uint32_t offset;
    const char *bytes;
    MusicKind kind;
};

// The mixer's own kinds first (a RIFF WAVE, then anything starting "FORM", go to its WAV
// streamer; Ogg, FLAC, MIDI and MP3 are refused), then MikMod's loaders in the order it tries
// them, each by the signature its test looks for. Taken are ProTracker modules (4, 6 or 8
// channels), Scream Tracker 3, Impulse Tracker and FastTracker 2 modules; every other format,
// and a file with no signature at all, which MikMod would try as a 15-sample module, is refused.
const MusicSignature MUSIC_SIGNATURES[] = {
    {0, "RIFF", MUSIC_REFUSED}, // a RIFF WAVE is told apart before this table
    {0, "FORM", MUSIC_AIFF},
    {0, "OggS", MUSIC_REFUSED},
    {0, "fLaC", MUSIC_REFUSED},
    {0, "MThd", MUSIC_REFUSED},
    {0, "ID3", MUSIC_REFUSED},
    {0, "\xff\xfa", MUSIC_REFUSED},
    {0, "\xff\xfb", MUSIC_REFUSED},
    {0, "if", MUSIC_REFUSED}, // Composer 669
    {0, "JN", MUSIC_REFUSED},
    {0, "AMF", MUSIC_REFUSED},
    {0, "ASYLUM", MUSIC_REFUSED},
    {0, "FAR\xfe", MUSIC_REFUSED},
    {0, "GDM\xfe", MUSIC_REFUSED},
    {0, "GT2", MUSIC_REFUSED},
    {0, "IMPM", MUSIC_MODULE}, // Impulse Tracker
    {60, "IM10", MUSIC_REFUSED},
    {1080, "M.K.", MUSIC_MODULE}, // ProTracker
    {1080, "M!K!", MUSIC_MODULE},
    {1080, "FLT4", MUSIC_MODULE},
    {1080, "4CHN", MUSIC_MODULE},
    {1080, "6CHN", MUSIC_MODULE},
    {1080, "8CHN", MUSIC_MODULE},
    {0, "MMD", MUSIC_REFUSED},
    {0, "MTM", MUSIC_REFUSED},
    {0, "OKTASONG", MUSIC_REFUSED},
    {44, "SCRM", MUSIC_MODULE}, // Scream Tracker 3
    {20, "!Scream!", MUSIC_REFUSED},
    {20, "BMOD2STM", MUSIC_REFUSED},
    {20, "WUZAMOD!", MUSIC_REFUSED},
    {60, "SCRM", MUSIC_REFUSED},
    {0, "MAS_UTrack_V00", MUSIC_REFUSED},
    {0, "\xc1\x83\x2a\x9e", MUSIC_REFUSED},
    {0, "UN0", MUSIC_REFUSED},
    {0, "APUN", MUSIC_REFUSED},
    {0, "Extended Module: ", MUSIC_MODULE}, // FastTracker 2
};

MusicKind music_kind(const MusicHead &head) {
    // The mixer reads 12 bytes to tell the kind, and leaks the open file when there are fewer.
    if (head.length < MIXER_PROBE_SIZE) {
        return MUSIC_REFUSED;
    }
    if (head_has(head, 0, "RIFF") && head_has(head, 8, "WAVE")) {
        return MUSIC_WAVE;
    }
    for (size_t i = 0; i < sizeof MUSIC_SIGNATURES / sizeof MUSIC_SIGNATURES[0]; i++) {
        if (head_has(head, MUSIC_SIGNATURES[i].offset, MUSIC_SIGNATURES[i].bytes)) {
            return MUSIC_SIGNATURES[i].kind;
        }
    }
    return MUSIC_REFUSED;
}

bool music_size_fits(int fd, off_t *size) {
    struct stat info;
    if (fstat(fd, &info) != 0 || info.st_size > static_cast<off_t>(MAX_MUSIC_BYTES)) {
        return false;
    }
    *size = info.st_size;
    return true;
}

bool music_fits(int fd) {
    MusicHead head;
    head.length = 0;
    if (!music_size_fits(fd, &head.fileSize)) {
        return false;
    }
    while (head.length < MUSIC_HEAD_SIZE) {
        ssize_t got = read(fd, head.bytes + head.length, MUSIC_HEAD_SIZE - head.length);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        head.length += static_cast<uint32_t>(got);
    }
    switch (music_kind(head)) {
    case MUSIC_MODULE:
        return true;
    case MUSIC_WAVE:
        return music_wave_fits(fd, head);
    case MUSIC_AIFF:
        return music_aiff_fits(fd, head);
    default:
        return false;
    }
}

bool rendered_music_fits(int fd) {
    off_t size = 0;
    return music_size_fits(fd, &size);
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
    return check_regular_file(path, music_fits);
}

bool is_safe_rendered_music(const char *path) {
    return check_regular_file(path, rendered_music_fits);
}
