// BMP files written through a safe replacement of the target.
#include "files/picture_file.h"

#include "files/bmp_writer.h"
#include "files/replace_file.h"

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
    const int begun = begin_replacement(replacement, path, picture_bmp_size(picture));
    int result = PICTURE_OK;
    if (begun == REPLACE_CANNOT_CREATE)
        result = PICTURE_CANNOT_CREATE;
    else if (begun != REPLACE_OK)
        result = PICTURE_CANNOT_WRITE; // a folder or a device that refuses, or no room
    else if (finish_replacement(replacement,
                                write_bmp_bands(replacement.file, bands, picture, fonts) ==
                                    BMP_OK) != 0)
        result = PICTURE_CANNOT_WRITE;
    free_bmp_bands(bands);
    return result;
}
