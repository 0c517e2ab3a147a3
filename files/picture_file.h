// The picture files: what a writer makes, written to a file that replaces the target only once it
// is complete.
#pragma once

#include <cstdio>
#include <string>

#include "files/outcome.h"
#include "files/replace_file.h"

// Pictures are made again from their propositions: each is replaced without a sync (REMADE).
// The prepare_ calls write the whole picture into replacement, where it waits, complete, for
// commit_replacement or cancel_replacement (files/replace_file.h); on failure nothing waits and
// the target is as it was.

// What write puts into the stream it is given, prepared; its outcome is given back when it
// fails. size is the number of bytes it will write, or 0 when that is not known before (no room
// is then reserved ahead when the target is written in place).
typedef Outcome (*PictureStreamWriter)(FILE *file, const void *context);
Outcome prepare_picture_stream(FileReplacement &replacement, const char *path, long long size,
                               PictureStreamWriter write, const void *context);
// The same, then committed: the whole picture takes the target's place.
Outcome write_picture_stream(const char *path, long long size, PictureStreamWriter write,
                             const void *context);
// bytes, a whole document, prepared.
Outcome prepare_picture_bytes(FileReplacement &replacement, const char *path,
                              const std::string &bytes);
