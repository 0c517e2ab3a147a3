// The tree picture drawn into rows of pixels at 16 or 24 bits: its lines, boxes and glyphs, pixel
// for pixel as the graphics library draws them into its memory bitmaps.
#pragma once

#include "picture/picture.h"
#include "raster/glyphs.h"

// Rows of pixels laid out as the library's memory bitmaps hold them: row y starts at rows[y],
// 2 bytes a pixel at a depth of 16 bits, 3 at 24.
struct PixelRows {
    unsigned char *const *rows;
    int width;
    int height;
    int depth;
};

// The picture is black ink on white paper. At both depths black is a pixel with every bit clear
// and white one with every bit set, so a tone is the byte that each byte of its pixel holds.
enum PixelTone : unsigned char { TONE_INK = 0x00, TONE_PAPER = 0xFF };

// The library's primitives, each clipped per pixel to clip, an inclusive rectangle within the
// rows. A line goes from (x1, y1) to (x2, y2) by the library's Bresenham steps, whose ties are
// broken by the line's direction; a box is the outline of its inclusive corners, in any order; a
// text's glyphs stand one after another from its top-left (x, y).
void raster_line(const PixelRows &target, const PictureRect &clip, const PictureLine &line,
                 PixelTone tone);
void raster_box(const PixelRows &target, const PictureRect &clip, const PictureRect &box,
                PixelTone tone);
void raster_text(const PixelRows &target, const PictureRect &clip, const GlyphFont &font,
                 const char *text, int x, int y, PixelTone tone);

// Draws the part of picture whose top-left is (left, top) into target: white paper, black ink.
// Pixels of target beyond the picture's edge stay paper. left and top are at least 0.
void draw_picture_window(const PixelRows &target, const TreePicture &picture,
                         const PictureGlyphs &glyphs, int left, int top);
// Draws only the picture's lines, boxes and text in tone over what target holds: drawing the
// same window again in paper puts back paper exactly where the ink went.
void draw_picture_ink(const PixelRows &target, const TreePicture &picture,
                      const PictureGlyphs &glyphs, int left, int top, PixelTone tone);
