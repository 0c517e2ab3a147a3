// Picture files written through a safe replacement of the target.
#include "files/picture_file.h"

#include "raster/bmp_writer.h"

struct BandJob {
    BmpBands &bands;
    const TreePicture &picture;
    const PictureFonts &fonts;
};

static Outcome write_bands(FILE *file, const void *context)
{
    const BandJob &job = *static_cast<const BandJob *>(context);
    return write_bmp_bands(file, job.bands, job.picture, job.fonts);
}

Outcome prepare_picture_bmp(FileReplacement &replacement, const char *path,
                            const TreePicture &picture, const PictureFonts &fonts, int depth)
{
    // The bands come first: a picture that cannot be drawn touches no file.
    BmpBands bands;
    Outcome result = make_bmp_bands(bands, picture, depth);
    if (!result.failed()) {
        const BandJob job{bands, picture, fonts};
        result = prepare_picture_stream(replacement, path, picture_bmp_size(picture), write_bands,
                                        &job);
    }
    free_bmp_bands(bands);
    return result;
}

Outcome write_picture_file(const char *path, const TreePicture &picture, const PictureFonts &fonts,
                           int depth)
{
    FileReplacement replacement;
    const Outcome prepared = prepare_picture_bmp(replacement, path, picture, fonts, depth);
    return prepared.failed() ? prepared : commit_replacement(replacement);
}

Outcome prepare_picture_stream(FileReplacement &replacement, const char *path, long long size,
                               PictureStreamWriter write, const void *context)
{
    const Outcome begun = begin_replacement(replacement, path, size, REMADE);
    if (begun.failed())
        return begun;
    return close_replacement(replacement, write(replacement.file, context));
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
