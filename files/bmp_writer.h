// The tree picture as a BMP file: the bytes that the library's save_bmp writes for the whole
// picture drawn into one bitmap, made a band of rows at a time, so that memory stays small
// whatever the picture's size.
#pragma once

#include <cstdio>

#include "draw/picture.h"

enum {
    BMP_OK = 0,
    BMP_NO_MEMORY = -1, // the band bitmap or its row buffer cannot be made
    BMP_WRITE_FAILED = -2,
    BMP_BAD_DEPTH = -3, // only pictures of 16 or 24 bits are written
};

// Writes picture, drawn at depth (16 or 24) with fonts, to file as a 24-bit BMP, bottom row
// first as BMP stores it. The caller opens and closes file.
int write_picture_bmp(FILE *file, const TreePicture &picture, const PictureFonts &fonts,
                      int depth);
