// The tree picture as save_bmp's bytes for it drawn whole, made a band of rows at a time.
#pragma once

#include <allegro.h>

#include <cstdio>
#include <vector>

#include "files/outcome.h"
#include "raster/raster.h"

// The band bitmap and the rows it is converted into, made before anything is written, so that
// a picture that cannot be drawn leaves every file as it was.
struct BmpBands {
    BITMAP *band;
    int depth;
    int band_rows;
    int row_size; // 3 bytes a pixel, padded to a multiple of 4
    std::vector<unsigned char> rows;
    std::vector<int> first; // per row of the band, the first and last column ink may reach
    std::vector<int> last;
};

// The size of the picture's BMP file in bytes.
long long picture_bmp_size(const TreePicture &picture);
// Done; OUTCOME_NO_MEMORY when the band bitmap or its row buffer cannot be made, or
// OUTCOME_UNSUPPORTED for a depth other than 16 or 24. Release them with free_bmp_bands in every
// case.
Outcome make_bmp_bands(BmpBands &bands, const TreePicture &picture, int depth);
void free_bmp_bands(BmpBands &bands);
// Writes picture, drawn with fonts through bands made for it, to file as a 24-bit BMP, bottom
// row first as BMP stores it. The caller opens and closes file. Done, or the failed write.
Outcome write_bmp_bands(FILE *file, BmpBands &bands, const TreePicture &picture,
                        const PictureFonts &fonts);
// The three together: bands at depth (16 or 24), the file written, the bands freed.
Outcome write_picture_bmp(FILE *file, const TreePicture &picture, const PictureFonts &fonts,
                          int depth);
