// Picture files written through a safe replacement of the target.
#include "files/picture_file.h"

#include "raster/bmp_writer.h"
#include "files/replace_file.h"

// The replacement begun for path, as a PICTURE_ result.
static int begin_picture(FileReplacement &replacement, const char *path, long long size)
{
    const int begun = begin_replacement(replacement, path, size);
    if (begun == REPLACE_OK)
        return PICTURE_OK;
    // A folder or a device that refuses, or no room, is a file that cannot be written.
    return begun == REPLACE_CANNOT_CREATE ? PICTURE_CANNOT_CREATE : PICTURE_CANNOT_WRITE;
}

struct BandJob {
    BmpBands &bands;
    const TreePicture &picture;
    const PictureFonts &fonts;
};

static int write_bands(FILE *file, const void *context)
{
    const BandJob &job = *static_cast<const BandJob *>(context);
    return write_bmp_bands(file, job.bands, job.picture, job.fonts) == BMP_OK
               ? PICTURE_OK
               : PICTURE_CANNOT_WRITE;
}

int write_picture_file(const char *path, const TreePicture &picture, const PictureFonts &fonts,
                       int depth)
{
    // The bands come first: a picture that cannot be drawn touches no file.
    BmpBands bands;
    int result = make_bmp_bands(bands, picture, depth) == BMP_OK ? PICTURE_OK : PICTURE_NO_MEMORY;
    if (result == PICTURE_OK) {
        const BandJob job{bands, picture, fonts};
        result = write_picture_stream(path, picture_bmp_size(picture), write_bands, &job);
    }
    free_bmp_bands(bands);
    return result;
}

int write_picture_stream(const char *path, long long size, PictureStreamWriter write,
                         const void *context)
{
    FileReplacement replacement;
    int result = begin_picture(replacement, path, size);
    if (result != PICTURE_OK)
        return result;
    result = write(replacement.file, context);
    if (finish_replacement(replacement, result == PICTURE_OK) != 0 && result == PICTURE_OK)
        result = PICTURE_CANNOT_WRITE;
    return result;
}

static int write_bytes(FILE *file, const void *context)
{
    const std::string &bytes = *static_cast<const std::string *>(context);
    return fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() ? PICTURE_OK
                                                                        : PICTURE_CANNOT_WRITE;
}

int write_picture_bytes(const char *path, const std::string &bytes)
{
    return write_picture_stream(path, static_cast<long long>(bytes.size()), write_bytes, &bytes);
}
