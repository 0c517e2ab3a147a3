// Writing the tree picture as a BMP file that replaces the target only once it is complete.
#pragma once

#include "draw/picture.h"

enum {
    PICTURE_OK = 0,
    PICTURE_CANNOT_CREATE = -1, // no file can be made there (errno tells why)
    PICTURE_CANNOT_WRITE = -2,  // no room, or a write failed; nothing was left behind (see
                                // replace_file.h for the one file written in place)
    PICTURE_NO_MEMORY = -3,     // the band bitmap cannot be made; no file was touched
};

// Writes picture, drawn at depth (16 or 24) with fonts, to path as a 24-bit BMP with the bytes
// the library's save_bmp gives for the whole picture.
int write_picture_file(const char *path, const TreePicture &picture, const PictureFonts &fonts,
                       int depth);
