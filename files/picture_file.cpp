// Picture files written through a safe replacement of the target.
#include "files/picture_file.h"

Outcome prepare_picture_stream(FileReplacement &replacement, const char *path, long long size,
                               PictureStreamWriter write, const void *context)
{
    const Outcome begun = begin_replacement(replacement, path, size, REMADE);
    if (begun.failed())
        return begun;
    return close_replacement(replacement, write(replacement.file, context));
}

Outcome write_picture_stream(const char *path, long long size, PictureStreamWriter write,
                             const void *context)
{
    FileReplacement replacement;
    const Outcome prepared = prepare_picture_stream(replacement, path, size, write, context);
    return prepared.failed() ? prepared : commit_replacement(replacement);
}

static Outcome write_bytes(FILE *file, const void *context)
{
    const std::string &bytes = *static_cast<const std::string *>(context);
    return fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() ? done() : write_failure();
}

Outcome prepare_picture_bytes(FileReplacement &replacement, const char *path,
                              const std::string &bytes)
{
    return prepare_picture_stream(replacement, path, static_cast<long long>(bytes.size()),
                                  write_bytes, &bytes);
}
