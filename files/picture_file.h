// The tree picture written to a file that replaces the target only once it is complete.
#pragma once

#include <cstdio>
#include <string>

#include "raster/raster.h"
#include "writers/picture_formats.h"

// Writes picture, drawn at depth (16 or 24) with fonts, to path as a 24-bit BMP with the bytes
// the library's save_bmp gives for the whole picture. A PICTURE_ result (picture_formats.h).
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
