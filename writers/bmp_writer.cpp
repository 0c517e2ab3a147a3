// The 24-bit BMP of the tree picture: its header, and its rows drawn by the raster a band at a
// time straight into the file's bytes.
#include "writers/bmp_writer.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "raster/raster.h"

enum {
    HEADER_SIZE = 54,
    INFO_HEADER_SIZE = 40,
    PIXELS_PER_METRE = 0xB12, // save_bmp's 72 dpi
    FILE_DEPTH = 24,
    // A band holds about this many bytes of the file, and at least this many rows: a small
    // picture touches little fresh memory, a wide one is not drawn in too many thin bands.
    BAND_BYTES = 1 << 18,
    MIN_BAND_ROWS = 32,
};

static void put16(unsigned char *at, unsigned value)
{
    at[0] = value & 0xFF;
    at[1] = (value >> 8) & 0xFF;
}

static void put32(unsigned char *at, uint32_t value)
{
    put16(at, value & 0xFFFF);
    put16(at + 2, value >> 16);
}

// The 54-byte header with save_bmp's field values.
static void fill_header(unsigned char *header, int w, int h, int row_size)
{
    const uint32_t image_size = static_cast<uint32_t>(row_size) * static_cast<uint32_t>(h);
    put16(header + 0, 0x4D42); // "BM"
    put32(header + 2, HEADER_SIZE + image_size);
    put32(header + 6, 0);      // two reserved words
    put32(header + 10, HEADER_SIZE);
    put32(header + 14, INFO_HEADER_SIZE);
    put32(header + 18, static_cast<uint32_t>(w));
    put32(header + 22, static_cast<uint32_t>(h));
    put16(header + 26, 1);     // planes
    put16(header + 28, FILE_DEPTH);
    put32(header + 30, 0);     // no compression
    put32(header + 34, image_size);
    put32(header + 38, PIXELS_PER_METRE);
    put32(header + 42, PIXELS_PER_METRE);
    put32(header + 46, 0);     // colours used
    put32(header + 50, 0);     // colours important
}

static int row_size_of(int width)
{
    // Rows are padded to a multiple of 4 bytes; save_bmp's filler is 3 - ((w * 3 - 1) & 3).
    return width * 3 + 3 - ((width * 3 - 1) & 3);
}

long long picture_bmp_size(const TreePicture &picture)
{
    return HEADER_SIZE + static_cast<long long>(row_size_of(picture.width)) * picture.height;
}

Outcome make_bmp_bands(BmpBands &bands, const TreePicture &picture, int depth)
{
    // save_bmp converts each pixel to blue, green and red bytes: white gives 0xFF and black 0
    // in each at 16 bits as at 24. So the picture drawn at 24 bits into the file's own bytes
    // gives the file that either depth gives.
    if (depth != 16 && depth != 24)
        return failure(OUTCOME_UNSUPPORTED);
    const int w = picture.width;
    bands.row_size = row_size_of(w);
    bands.band_rows =
        std::min(picture.height, std::max<int>(MIN_BAND_ROWS, BAND_BYTES / bands.row_size));
    try {
        bands.bytes.assign(static_cast<size_t>(bands.band_rows) * bands.row_size, TONE_PAPER);
        bands.rows.assign(static_cast<size_t>(bands.band_rows), nullptr);
    } catch (const std::bad_alloc &) {
        bands = BmpBands{};
        return failure(OUTCOME_NO_MEMORY);
    }
    // The padding after each row's pixels is written as zeros.
    for (int k = 0; k < bands.band_rows; ++k)
        std::fill_n(&bands.bytes[static_cast<size_t>(k) * bands.row_size + 3 * w],
                    bands.row_size - 3 * w, 0);
    return done();
}

// Nearly all of the picture is paper: the ink of a band is drawn into rows that hold paper,
// written, and drawn again in paper, which leaves the rows as they were for the next band.
Outcome write_bmp_bands(FILE *file, BmpBands &bands, const TreePicture &picture,
                        const PictureGlyphs &glyphs)
{
    unsigned char header[HEADER_SIZE];
    fill_header(header, picture.width, picture.height, bands.row_size);
    if (fwrite(header, 1, sizeof header, file) != sizeof header)
        return write_failure();
    // Bands from the bottom of the picture up; within a band, its bottom row first.
    for (int end = picture.height; end > 0; end -= bands.band_rows) {
        const int top = std::max(0, end - bands.band_rows);
        const int count = end - top;
        for (int y = 0; y < count; ++y)
            bands.rows[static_cast<size_t>(y)] =
                &bands.bytes[static_cast<size_t>(count - 1 - y) * bands.row_size];
        const PixelRows band = {bands.rows.data(), picture.width, count, FILE_DEPTH};
        draw_picture_ink(band, picture, glyphs, 0, top, TONE_INK);
        const size_t size = static_cast<size_t>(count) * bands.row_size;
        const Outcome written =
            fwrite(bands.bytes.data(), 1, size, file) == size ? done() : write_failure();
        draw_picture_ink(band, picture, glyphs, 0, top, TONE_PAPER);
        if (written.failed())
            return written;
    }
    return done();
}
