// Writing a picture as a BMP file that replaces the target only once it is complete.
#pragma once

#include <allegro.h>

enum {
    PICTURE_OK = 0,
    PICTURE_CANNOT_CREATE = -1, // no file can be made there (errno tells why)
    PICTURE_CANNOT_WRITE = -2,  // no room, or a write failed; nothing was left behind (see
                                // replace_file.h for the one file written in place)
};

// Writes bmp (16 or 24 bits) to path as a 24-bit BMP with the bytes of the library's save_bmp,
// a row at a time: after a failed write save_bmp goes on with one failing call per byte.
int write_picture_file(const char *path, BITMAP *bmp);
