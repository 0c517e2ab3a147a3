// Writing the tree picture as a file that replaces the target only once it is complete: the BMP
// drawn in bands, and the document formats' bytes or stream.
#pragma once

#include <cstdio>
#include <string>

#include "picture/picture.h"

enum {
    PICTURE_OK = 0,
    PICTURE_CANNOT_CREATE = -1, // no file can be made there (errno tells why)
    PICTURE_CANNOT_WRITE = -2,  // no room, or a write failed; nothing was left behind (see
                                // replace_file.h for the one file written in place)
    PICTURE_NO_MEMORY = -3,     // the band bitmap cannot be made; no file was touched
    PICTURE_NO_FONT = -4,       // the font file of a document format cannot be read
};

// Writes picture, drawn at depth (16 or 24) with fonts, to path as a 24-bit BMP with the bytes
// the library's save_bmp gives for the whole picture.
int write_picture_file(const char *path, const TreePicture &picture, const PictureFonts &fonts,
                       int depth);
// Writes bytes, a whole document, to path.
int write_picture_bytes(const char *path, const std::string &bytes);
// Writes to path what write puts into the stream it is given, and returns what write returns
// (PICTURE_OK when it wrote everything) unless the file fails. size is the number of bytes it
// will write, or 0 when that is not known before (no room is then reserved ahead when the
// target is written in place).
typedef int (*PictureStreamWriter)(FILE *file, const void *context);
int write_picture_stream(const char *path, long long size, PictureStreamWriter write,
                         const void *context);
