// Checks of a data file made before its loader reads it.
#include "data_file.h"

#include <sys/stat.h>

bool is_regular_file(const char *path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}
