// The tree picture as a 24-bit BMP, byte for byte as the library's save_bmp writes the picture
// drawn whole, made a band of rows at a time.
#pragma once

#include <cstdio>
#include <vector>

#include "outcome/outcome.h"
#include "picture/picture.h"
#include "raster/glyphs.h"

// The memory of the bands, had before anything is written, so that a picture that cannot be
// drawn leaves every file as it was.
struct BmpBands {
    int band_rows = 0; // of the picture, in every band but the top one, which may hold fewer
    int row_size = 0;  // bytes of a file row: 3 a pixel, padded to a multiple of 4
    std::vector<unsigned char> bytes;  // a band's rows as the file holds them, its bottom first
    std::vector<unsigned char *> rows; // the same rows from the band's top down
};

// The size of the picture's BMP file in bytes.
long long picture_bmp_size(const TreePicture &picture);
// The bands for picture at depth, the screen's depth that the picture is drawn for: 16 or 24
// bits. Done; OUTCOME_NO_MEMORY when their memory cannot be had, OUTCOME_UNSUPPORTED for another
// depth.
Outcome make_bmp_bands(BmpBands &bands, const TreePicture &picture, int depth);
// Writes picture, set in glyphs, through bands made for it to file, bottom row first as BMP
// stores it. The caller opens and closes file. Done, or the failed write.
Outcome write_bmp_bands(FILE *file, BmpBands &bands, const TreePicture &picture,
                        const PictureGlyphs &glyphs);
