// BMP files written through a temporary file beside the target.
#include "files/picture_file.h"

#include <cstdio>

#include "files/bmp_writer.h"
#include "files/replace_file.h"

int write_picture_file(const char *path, const TreePicture &picture, const PictureFonts &fonts,
                       int depth)
{
    FileReplacement replacement;
    if (begin_replacement(replacement, path) != 0)
        return PICTURE_CANNOT_CREATE;
    FILE *file = fopen(replacement.temporary, "wb");
    int result = file != nullptr ? write_picture_bmp(file, picture, fonts, depth) : BMP_WRITE_FAILED;
    if (file != nullptr && fclose(file) != 0 && result == BMP_OK)
        result = BMP_WRITE_FAILED;
    if (finish_replacement(replacement, result == BMP_OK) != 0)
        return result == BMP_NO_MEMORY ? PICTURE_NO_MEMORY : PICTURE_CANNOT_WRITE;
    return PICTURE_OK;
}
