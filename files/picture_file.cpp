// Picture files written through a safe replacement of the target.
#include "files/picture_file.h"

#include "files/bmp_writer.h"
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

int write_picture_file(const char *path, const TreePicture &picture, const PictureFonts &fonts,
                       int depth)
{
    // The bands come first: a picture that cannot be drawn touches no file.
    BmpBands bands;
    if (make_bmp_bands(bands, picture, depth) != BMP_OK) {
        free_bmp_bands(bands);
        return PICTURE_NO_MEMORY;
    }
    FileReplacement replacement;
    int result = begin_picture(replacement, path, picture_bmp_size(picture));
    if (result == PICTURE_OK &&
        finish_replacement(replacement,
                           write_bmp_bands(replacement.file, bands, picture, fonts) ==
                               BMP_OK) != 0)
        result = PICTURE_CANNOT_WRITE;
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
