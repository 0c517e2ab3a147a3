// The picture files: what a writer makes, written to a file that replaces the target only once it
// is complete.
#pragma once

#include <cstdio>

#include "files/replace_file.h"
#include "outcome/outcome.h"

// Pictures are made again from their propositions: each is replaced without a sync (REMADE).
// prepare_picture_stream writes the whole picture into replacement, where it waits, complete, for
// commit_replacement or cancel_replacement (files/replace_file.h); on failure nothing waits and
// the target is as it was.

// What write puts into the stream it is given, prepared; its outcome is given back when it
// fails. context is handed to write, which may change it as it writes. size is the number of
// bytes it will write, or 0 when that is not known before (no room is then reserved ahead when
// the target is written in place).
typedef Outcome (*PictureStreamWriter)(FILE *file, void *context);
Outcome prepare_picture_stream(FileReplacement &replacement, const char *path, long long size,
                               PictureStreamWriter write, void *context);
// The same, then committed: the whole picture takes the target's place.
Outcome write_picture_stream(const char *path, long long size, PictureStreamWriter write,
                             void *context);
