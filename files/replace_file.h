// Writing a file so that a failure never leaves it half-written: through a temporary file.
#pragma once

#include <cstdio>

#include "outcome/outcome.h"
#include "platform/system.h"

// What a replaced file must outlive.
enum Durability {
    // A crash: the new contents are on the disk before they take the old file's place, and the
    // folder after, so that a crash leaves the old contents or the new, never an empty file.
    // For the user's own text, the proposition file.
    DURABLE,
    // Only a failure of the writing itself: no sync, which costs as long as the writing for a
    // large file. For what is made again from its source, a picture from its proposition.
    REMADE,
};

struct FileReplacement {
    FILE *file;                          // the stream to write, in binary mode, until closed
    char target[FILE_PATH_SIZE];         // the file written: the path with its links followed
    char temporary[TEMPORARY_PATH_SIZE]; // the temporary file; empty when written in place
    int way;                             // how the target is written (see replace_file.cpp)
    Durability durability;
};

// Opens replacement.file for writing path: a stream to a temporary file in the target's folder,
// which replaces the target only once everything is written. A symbolic link is followed and
// the file it names is written, the link kept. Three targets are written in place, never
// replaced or removed: one that is no regular file (a device, a FIFO); an open descriptor named
// as a file (/dev/stdout, /dev/fd/N) or the same file as standard output, written through that
// descriptor; and an existing file whose folder cannot take a temporary file, the one case where
// an I/O error can lose the old contents, which is locked until it is closed so that writers of
// it follow one another (one waits here). size is the number of bytes that will be written,
// reserved ahead when an existing file is written in place (0: not known). On failure nothing
// is open and nothing was made.
Outcome begin_replacement(FileReplacement &replacement, const char *path, long long size,
                          Durability durability);
// Ends the writing that begin_replacement began and closes the stream; written is the outcome of
// the caller's own writes, which is given back when they failed. On failure a temporary file is
// removed and the target left as it was; else a temporary file waits, complete, for
// commit_replacement or cancel_replacement (a target written in place is finished).
Outcome close_replacement(FileReplacement &replacement, const Outcome &written);
// The waiting temporary file takes the target's place. On failure it is removed.
Outcome commit_replacement(FileReplacement &replacement);
// The waiting temporary file is removed, the target left as it was.
void cancel_replacement(FileReplacement &replacement);
// close_replacement, then commit_replacement when it succeeded.
Outcome finish_replacement(FileReplacement &replacement, const Outcome &written);
