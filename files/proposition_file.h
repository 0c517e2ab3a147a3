// The proposition file: one line of text, the proposition, and a newline.
#pragma once

#include "model/limits.h"

enum {
    FILE_OK = 0,
    FILE_CANNOT_OPEN = -1,
    FILE_CANNOT_READ = -2,
    FILE_CANNOT_WRITE = -3,
};

// Reads the first line of path into text (at least FILE_LINE_BOUND bytes): at most
// MAX_LOADED_LENGTH characters, one line end (LF, or CR LF) removed. An empty file leaves text
// as it was; text is changed only on FILE_OK.
int read_proposition_file(const char *path, char *text);
// Writes text and the system's line end; FILE_CANNOT_OPEN, or FILE_CANNOT_WRITE when there is no
// room for it or a write, the sync or the close fails.
int write_proposition_file(const char *path, const char *text);
