// Picture files written through a safe replacement of the target.
#include "files/picture_file.h"

Outcome prepare_picture_stream(FileReplacement &replacement, const char *path, long long size,
                               PictureStreamWriter write, void *context)
{
    const Outcome begun = begin_replacement(replacement, path, size, REMADE);
    if (begun.failed())
        return begun;
    return close_replacement(replacement, write(replacement.file, context));
}

Outcome write_picture_stream(const char *path, long long size, PictureStreamWriter write,
                             void *context)
{
    FileReplacement replacement;
    const Outcome prepared = prepare_picture_stream(replacement, path, size, write, context);
    return prepared.failed() ? prepared : commit_replacement(replacement);
}
