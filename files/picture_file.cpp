// BMP files written through a temporary file beside the target.
#include "files/picture_file.h"

#include "files/bmp_writer.h"
#include "files/replace_file.h"

enum { BMP_HEADER_SIZE = 54 };

// The size of the file that write_bmp_rows writes: the header, then 3 bytes a pixel in rows
// padded to a multiple of 4 bytes.
static long long bmp_file_size(const BITMAP *bmp)
{
    const long long row_size = (bmp->w * 3LL + 3) / 4 * 4;
    return BMP_HEADER_SIZE + row_size * bmp->h;
}

int write_picture_file(const char *path, BITMAP *bmp)
{
    FileReplacement replacement;
    const int begun = begin_replacement(replacement, path, bmp_file_size(bmp));
    if (begun == REPLACE_CANNOT_CREATE)
        return PICTURE_CANNOT_CREATE;
    if (begun != REPLACE_OK)
        return PICTURE_CANNOT_WRITE; // a folder or a device that refuses, or no room
    const int written = write_bmp_rows(replacement.file, bmp) == 0;
    if (finish_replacement(replacement, written) != 0)
        return PICTURE_CANNOT_WRITE;
    return PICTURE_OK;
}
