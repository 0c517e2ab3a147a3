// The tree picture as save_bmp's bytes for it drawn whole, made a band of rows at a time.
#pragma once

#include <allegro.h>

#include <cstdio>
#include <vector>

#include "raster/raster.h"

enum {
    BMP_OK = 0,
    BMP_NO_MEMORY = -1, // the band bitmap or its row buffer cannot be made
    BMP_WRITE_FAILED = -2,
    BMP_BAD_DEPTH = -3, // only pictures of 16 or 24 bits are written
};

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
// BMP_OK, BMP_NO_MEMORY or BMP_BAD_DEPTH; release them with free_bmp_bands in every case.
int make_bmp_bands(BmpBands &bands, const TreePicture &picture, int depth);
void free_bmp_bands(BmpBands &bands);
// Writes picture, drawn with fonts through bands made for it, to file as a 24-bit BMP, bottom
// row first as BMP stores it. The caller opens and closes file. BMP_OK or BMP_WRITE_FAILED.
int write_bmp_bands(FILE *file, BmpBands &bands, const TreePicture &picture,
                    const PictureFonts &fonts);
// The three together: bands at depth (16 or 24), the file written, the bands freed.
int write_picture_bmp(FILE *file, const TreePicture &picture, const PictureFonts &fonts,
                      int depth);
