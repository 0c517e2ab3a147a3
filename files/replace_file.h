// Writing a file so that a failure never leaves it half-written: the data goes to a temporary
// file beside it, which replaces the file only once everything was written and closed.
#pragma once

#include <cstddef>

enum { REPLACE_PATH_SIZE = 1100 };

struct FileReplacement {
    char target[REPLACE_PATH_SIZE];
    char temporary[REPLACE_PATH_SIZE]; // the path to write; the target itself when direct
    int direct; // the target exists and is no regular file (a device): written in place
};

// Prepares writing path; 0, or -1 when no temporary file can be made beside it (its folder is
// missing or unwritable). The caller writes replacement.temporary.
int begin_replacement(FileReplacement &replacement, const char *path);
// written 1: moves the temporary file over the target (0, or -1 if that fails). written 0: the
// temporary file is removed and the target left as it was; returns -1.
int finish_replacement(FileReplacement &replacement, int written);
