// BMP files written through a temporary file beside the target.
#include "files/picture_file.h"

#include "files/bmp_writer.h"
#include "files/replace_file.h"

int write_picture_file(const char *path, BITMAP *bmp)
{
    FileReplacement replacement;
    if (begin_replacement(replacement, path) != 0)
        return PICTURE_CANNOT_CREATE;
    int written = write_bmp_rows(replacement.temporary, bmp) == 0;
    if (finish_replacement(replacement, written) != 0)
        return PICTURE_CANNOT_WRITE;
    return PICTURE_OK;
}
