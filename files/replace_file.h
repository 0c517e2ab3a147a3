// Writing a file so that a failure never leaves it half-written: through a temporary file.
#pragma once

#include <cstdio>

#include "model/limits.h"

enum {
    REPLACE_OK = 0,
    REPLACE_CANNOT_CREATE = -1, // no file can be made or opened for writing there (errno tells why)
    REPLACE_CANNOT_OPEN = -2,   // the target is no regular file and cannot be opened for writing
    REPLACE_NO_ROOM = -3,       // an existing file written in place: no room for its new contents
};

struct FileReplacement {
    FILE *file;                        // the stream to write, in binary mode, until finished
    char target[PATH_BUFFER_SIZE];    // the file written: the path with its links followed
    char temporary[PATH_BUFFER_SIZE]; // the temporary file; empty when written in place
    int way;                           // how the target is written (see replace_file.cpp)
};

// Opens replacement.file for writing path: a stream to a temporary file in the target's folder,
// which replaces the target only once everything is written, and is on the disk when it
// replaces an existing file. A symbolic link is followed and the file it names is written, the
// link kept. Two targets are written in place: one that is no regular file (a device, a FIFO),
// never replaced or removed, and an existing file whose folder cannot take a temporary file,
// the one case where an I/O error can lose the old contents. size is the number of bytes that
// will be written, reserved ahead when the target is written in place. REPLACE_OK, or another
// REPLACE_ value with no stream open and nothing made.
int begin_replacement(FileReplacement &replacement, const char *path, long long size);
// Ends what begin_replacement began and closes the stream; written is 0 when a write of the
// caller's failed. A temporary file then replaces the target, or is removed when anything
// failed, the target left as it was. 0, or -1 when anything failed (errno tells why).
int finish_replacement(FileReplacement &replacement, int written);
