// The 24-bit BMP of a hicolour or truecolour bitmap, byte for byte as save_bmp writes it: the
// 54-byte header with save_bmp's field values, then the rows from the bottom up, each pixel as
// blue, green, red taken through the library's own colour unpacking, each row padded with
// zeros. save_bmp fetches and writes every byte through a call of its own; this writer converts
// a whole row into a buffer and writes it at once.
#include "files/bmp_writer.h"

#include <cstdint>
#include <cstdio>
#include <vector>

enum {
    HEADER_SIZE = 54,
    INFO_HEADER_SIZE = 40,
    PIXELS_PER_METRE = 0xB12, // save_bmp's 72 dpi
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

// Row y as blue, green, red bytes; the padding at the end of row stays as it was (zeros). The
// row's address is looked up once, not once a pixel as getpixel does.
static void convert_row(BITMAP *bmp, int y, unsigned char *row)
{
    unsigned char *out = row;
    bmp_select(bmp);
    const uintptr_t line = bmp_read_line(bmp, y);
    if (bitmap_color_depth(bmp) == 16) {
        for (int x = 0; x < bmp->w; ++x, out += 3) {
            const int c = bmp_read16(line + x * sizeof(uint16_t));
            out[0] = getb16(c);
            out[1] = getg16(c);
            out[2] = getr16(c);
        }
    } else {
        for (int x = 0; x < bmp->w; ++x, out += 3) {
            const int c = bmp_read24(line + x * 3);
            out[0] = getb24(c);
            out[1] = getg24(c);
            out[2] = getr24(c);
        }
    }
    bmp_unwrite_line(bmp);
}

int write_bmp_rows(FILE *file, BITMAP *bmp)
{
    const int depth = bitmap_color_depth(bmp);
    if ((depth != 16 && depth != 24) || !is_memory_bitmap(bmp))
        return -1;
    // Rows are padded to a multiple of 4 bytes; save_bmp's filler is 3 - ((w * 3 - 1) & 3).
    const int filler = 3 - ((bmp->w * 3 - 1) & 3);
    const int row_size = bmp->w * 3 + filler;

    unsigned char header[HEADER_SIZE];
    fill_header(header, bmp->w, bmp->h, row_size);
    bool ok = fwrite(header, 1, sizeof header, file) == sizeof header;
    std::vector<unsigned char> row(static_cast<size_t>(row_size), 0);
    for (int y = bmp->h - 1; ok && y >= 0; --y) {
        convert_row(bmp, y, row.data());
        ok = fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    return ok ? 0 : -1;
}
