// Checks of a data file made before its loader reads it: only regular files.
#ifndef CROSSINGS_DATA_FILE_H
#define CROSSINGS_DATA_FILE_H

// Whether path is a regular file, or a link to one. A FIFO, a device or a directory is not, so
// no loader ever waits on one. Never blocks.
bool is_regular_file(const char *path);

#endif
