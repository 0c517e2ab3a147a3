// The 24-bit BMP of the tree picture, byte for byte as save_bmp writes the whole picture.
#include "raster/bmp_writer.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "raster/raster.h"

enum {
    HEADER_SIZE = 54,
    INFO_HEADER_SIZE = 40,
    PIXELS_PER_METRE = 0xB12, // save_bmp's 72 dpi
    // A band holds about this many bytes of the file, and at least this many rows: a small
    // picture touches little fresh memory, a wide one is not drawn in too many thin bands.
    BAND_BYTES = 1 << 18,
    MIN_BAND_ROWS = 32,
    PAPER_BYTE = 0xFF,        // white, in each of blue, green and red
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
    put16(header + 28, 24);    // bits per pixel
    put32(header + 30, 0);     // no compression
    put32(header + 34, image_size);
    put32(header + 38, PIXELS_PER_METRE);
    put32(header + 42, PIXELS_PER_METRE);
    put32(header + 46, 0);     // colours used
    put32(header + 50, 0);     // colours important
}

// The pixel at x of row as blue, green, red into out, through the library's own colour
// unpacking, as save_bmp converts it.
static void convert_pixel(const unsigned char *row, int x, bool hicolour, unsigned char *out)
{
    unsigned char *pixel = out + 3 * x;
    if (hicolour) {
        uint16_t c;
        memcpy(&c, row + 2 * x, sizeof c);
        pixel[0] = static_cast<unsigned char>(getb16(c));
        pixel[1] = static_cast<unsigned char>(getg16(c));
        pixel[2] = static_cast<unsigned char>(getr16(c));
    } else {
        const unsigned char *p = row + 3 * x;
        const int c = p[0] | (p[1] << 8) | (p[2] << 16);
        pixel[0] = static_cast<unsigned char>(getb24(c));
        pixel[1] = static_cast<unsigned char>(getg24(c));
        pixel[2] = static_cast<unsigned char>(getr24(c));
    }
}

// Pixels first .. last of row y of band as blue, green, red into out, which holds white paper
// there already. Paper is all bits set at 16 and at 24 bits, so eight bytes of it at a time are
// passed over: only the pixels near ink are converted.
static void convert_pixels(BITMAP *band, int y, int first, int last, unsigned char *out)
{
    const unsigned char *row = band->line[y];
    const bool hicolour = bitmap_color_depth(band) == 16;
    const int bytes_per_pixel = hicolour ? 2 : 3;
    const int end = (last + 1) * bytes_per_pixel;
    int offset = first * bytes_per_pixel;
    while (offset < end) {
        const int length = std::min(8, end - offset);
        uint64_t chunk = ~uint64_t{0};
        memcpy(&chunk, row + offset, static_cast<size_t>(length));
        if (chunk != ~uint64_t{0}) {
            // Every pixel that has a byte in the chunk, the ones it shares with its neighbours
            // included.
            const int to = (offset + length - 1) / bytes_per_pixel;
            for (int x = offset / bytes_per_pixel; x <= to; ++x)
                convert_pixel(row, x, hicolour, out);
        }
        offset += length;
    }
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
    bands.band = nullptr;
    bands.depth = depth;
    if (depth != 16 && depth != 24)
        return failure(OUTCOME_UNSUPPORTED);
    const int w = picture.width;
    bands.row_size = row_size_of(w);
    bands.band_rows =
        std::min(picture.height, std::max<int>(MIN_BAND_ROWS, BAND_BYTES / bands.row_size));
    try {
        bands.rows.assign(static_cast<size_t>(bands.band_rows) * bands.row_size, PAPER_BYTE);
        bands.first.resize(static_cast<size_t>(bands.band_rows));
        bands.last.resize(static_cast<size_t>(bands.band_rows));
    } catch (const std::bad_alloc &) {
        return failure(OUTCOME_NO_MEMORY);
    }
    for (int k = 0; k < bands.band_rows; ++k)
        memset(&bands.rows[static_cast<size_t>(k) * bands.row_size + 3 * w], 0,
               static_cast<size_t>(bands.row_size - 3 * w));
    bands.band = make_picture_bitmap(depth, w, bands.band_rows);
    if (bands.band == nullptr)
        return failure(OUTCOME_NO_MEMORY);
    clear_to_color(bands.band, picture_paper(bands.band));
    return done();
}

void free_bmp_bands(BmpBands &bands)
{
    if (bands.band != nullptr)
        destroy_bitmap(bands.band);
    bands.band = nullptr;
    bands.rows = {};
    bands.first = {};
    bands.last = {};
}

// As nearly all of the picture is white paper, only the columns that ink may reach are
// converted (the row buffer holds paper elsewhere), and the band is made white again by drawing
// the same ink in white.
Outcome write_bmp_bands(FILE *file, BmpBands &bands, const TreePicture &picture,
                        const PictureFonts &fonts)
{
    BITMAP *band = bands.band;
    const int paper = picture_paper(band);
    const int row_size = bands.row_size;
    unsigned char header[HEADER_SIZE];
    fill_header(header, picture.width, picture.height, row_size);
    if (fwrite(header, 1, sizeof header, file) != sizeof header)
        return write_failure();
    // Bands from the bottom of the picture up; within a band, its bottom row first.
    for (int end = picture.height; end > 0; end -= bands.band_rows) {
        const int top = std::max(0, end - bands.band_rows);
        const int count = end - top;
        unsigned char *rows = bands.rows.data();
        draw_picture_ink(band, picture, fonts, 0, top, 0);
        picture_ink_columns(picture, 0, top, picture.width, count, bands.first.data(),
                            bands.last.data());
        for (int k = 0; k < count; ++k) {
            const int y = end - 1 - k - top; // the band's row that is the file's k-th here
            convert_pixels(band, y, bands.first[y], bands.last[y],
                           rows + static_cast<size_t>(k) * row_size);
        }
        const size_t bytes = static_cast<size_t>(count) * row_size;
        if (fwrite(rows, 1, bytes, file) != bytes)
            return write_failure();
        for (int k = 0; k < count; ++k) {
            const int y = end - 1 - k - top;
            if (bands.first[y] <= bands.last[y])
                memset(rows + static_cast<size_t>(k) * row_size + 3 * bands.first[y], PAPER_BYTE,
                       static_cast<size_t>(3 * (bands.last[y] - bands.first[y] + 1)));
        }
        draw_picture_ink(band, picture, fonts, 0, top, paper);
    }
    return done();
}

Outcome write_picture_bmp(FILE *file, const TreePicture &picture, const PictureFonts &fonts,
                          int depth)
{
    BmpBands bands;
    Outcome result = make_bmp_bands(bands, picture, depth);
    if (!result.failed())
        result = write_bmp_bands(file, bands, picture, fonts);
    free_bmp_bands(bands);
    return result;
}
