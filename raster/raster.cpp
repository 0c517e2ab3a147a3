// Lines, boxes and glyphs in rows of pixels, and a rectangle of the tree picture drawn with them.
#include "raster/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

static int pixel_bytes(const PixelRows &target)
{
    return target.depth / 8;
}

// One pixel of 2 or 3 bytes.
static void paint(unsigned char *pixel, int bytes, PixelTone tone)
{
    pixel[0] = tone;
    pixel[1] = tone;
    if (bytes == 3)
        pixel[2] = tone;
}

// Pixels x1 .. x2 of row y, either way round, as the library's hline clips them.
static void put_span(const PixelRows &target, const PictureRect &clip, int x1, int x2, int y,
                     PixelTone tone)
{
    if (x1 > x2)
        std::swap(x1, x2);
    x1 = std::max(x1, clip.left);
    x2 = std::min(x2, clip.right);
    if (x1 > x2 || y < clip.top || y > clip.bottom)
        return;
    const int bytes = pixel_bytes(target);
    memset(target.rows[y] + x1 * bytes, tone, static_cast<size_t>((x2 - x1 + 1) * bytes));
}

// Pixels y1 .. y2 of column x, either way round, as the library's vline clips them.
static void put_column(const PixelRows &target, const PictureRect &clip, int x, int y1, int y2,
                       PixelTone tone)
{
    if (y1 > y2)
        std::swap(y1, y2);
    y1 = std::max(y1, clip.top);
    y2 = std::min(y2, clip.bottom);
    if (x < clip.left || x > clip.right)
        return;
    const int bytes = pixel_bytes(target);
    for (int y = y1; y <= y2; ++y)
        paint(target.rows[y] + x * bytes, bytes, tone);
}

// Steps length + 1 pixels from (primary, secondary) along the primary axis, one pixel a step,
// and one along the secondary axis whenever the error term reaches 0 from the side of that
// step's direction; the pixel at (x, y) of a step is (primary, secondary) along x, else the
// other way round.
template <bool ALONG_X>
static void step_line(const PixelRows &target, const PictureRect &clip, int primary,
                      int secondary, int primary_step, int secondary_step, int length,
                      int secondary_delta, PixelTone tone)
{
    const int bytes = pixel_bytes(target);
    const int straight = 2 * secondary_delta;
    int error = straight - secondary_step * length;
    const int diagonal = error - secondary_step * length;
    for (int n = 0; n <= length; ++n) {
        const int x = ALONG_X ? primary : secondary;
        const int y = ALONG_X ? secondary : primary;
        if (x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom)
            paint(target.rows[y] + x * bytes, bytes, tone);
        if (secondary_step > 0 ? error >= 0 : error <= 0) {
            secondary += secondary_step;
            error += diagonal;
        } else {
            error += straight;
        }
        primary += primary_step;
    }
}

// The library's line: a vertical or horizontal one as its span, any other by do_line, whose
// eight cases are written here as one. The primary axis is the longer one (x on a tie); the
// error term's tie goes by the direction of the secondary step, so a line and its reverse can
// differ in the pixels of their ties.
void raster_line(const PixelRows &target, const PictureRect &clip, const PictureLine &line,
                 PixelTone tone)
{
    if (!rects_meet(line_extent(line), clip))
        return;
    if (line.x1 == line.x2) {
        put_column(target, clip, line.x1, line.y1, line.y2, tone);
        return;
    }
    if (line.y1 == line.y2) {
        put_span(target, clip, line.x1, line.x2, line.y1, tone);
        return;
    }
    const int dx = line.x2 - line.x1;
    const int dy = line.y2 - line.y1;
    const int step_x = dx > 0 ? 1 : -1;
    const int step_y = dy > 0 ? 1 : -1;
    if (std::abs(dx) >= std::abs(dy))
        step_line<true>(target, clip, line.x1, line.y1, step_x, step_y, std::abs(dx), dy, tone);
    else
        step_line<false>(target, clip, line.y1, line.x1, step_y, step_x, std::abs(dy), dx, tone);
}

// The library's rect: the top and bottom rows whole, the sides between them.
void raster_box(const PixelRows &target, const PictureRect &clip, const PictureRect &box,
                PixelTone tone)
{
    const PictureRect b = box_extent(box);
    put_span(target, clip, b.left, b.right, b.top, tone);
    if (b.bottom > b.top)
        put_span(target, clip, b.left, b.right, b.bottom, tone);
    if (b.bottom - 1 >= b.top + 1) {
        put_column(target, clip, b.left, b.top + 1, b.bottom - 1, tone);
        if (b.right > b.left)
            put_column(target, clip, b.right, b.top + 1, b.bottom - 1, tone);
    }
}

// The library's draw_glyph of a mono glyph without a background: each row's bits from the top
// bit down, a set bit an inked pixel, clipped per pixel.
static void put_glyph(const PixelRows &target, const PictureRect &clip, const GlyphFont &font,
                      const Glyph &glyph, int x, int y, PixelTone tone)
{
    const int stride = (glyph.width + 7) / 8;
    const int first_row = std::max(0, clip.top - y);
    const int end_row = std::min<int>(glyph.height, clip.bottom - y + 1);
    const int first_column = std::max(0, clip.left - x);
    const int end_column = std::min<int>(glyph.width, clip.right - x + 1);
    const int bytes = pixel_bytes(target);
    for (int row = first_row; row < end_row; ++row) {
        const unsigned char *bits = font.bits + glyph.offset + static_cast<size_t>(row) * stride;
        unsigned char *pixels = target.rows[y + row];
        for (int column = first_column; column < end_column; ++column) {
            if (bits[column >> 3] & (0x80 >> (column & 7)))
                paint(pixels + (x + column) * bytes, bytes, tone);
        }
    }
}

void raster_text(const PixelRows &target, const PictureRect &clip, const GlyphFont &font,
                 const char *text, int x, int y, PixelTone tone)
{
    for (const unsigned char *code = reinterpret_cast<const unsigned char *>(text); *code != 0;
         ++code) {
        const Glyph &glyph = font.glyphs[*code];
        put_glyph(target, clip, font, glyph, x, y + glyph.top, tone);
        x += glyph.width;
    }
}

static void fill_pixel_rows(const PixelRows &target, PixelTone tone)
{
    const size_t bytes = static_cast<size_t>(target.width) * pixel_bytes(target);
    for (int y = 0; y < target.height; ++y)
        memset(target.rows[y], tone, bytes);
}

// Every primitive clips per pixel and steps only by the differences of its end points, so every
// item drawn with the origin shifted into smaller rows gives the pixels the whole picture has
// there.
struct InkDrawer {
    const PixelRows &target;
    const PictureGlyphs &glyphs;
    const PictureRect clip;
    int left;
    int top;
    PixelTone tone;
    void line(const PictureLine &l, const PictureRect &)
    {
        raster_line(target, clip, {l.x1 - left, l.y1 - top, l.x2 - left, l.y2 - top}, tone);
    }
    void box(const PictureRect &b, const PictureNode &)
    {
        raster_box(target, clip, {b.left - left, b.top - top, b.right - left, b.bottom - top},
                   tone);
    }
    void text(const PictureText &t, PictureTextPlace, const PictureRect &)
    {
        const GlyphFont &font = t.font == FONT_SYMBOL ? glyphs.symbols : glyphs.text;
        raster_text(target, clip, font, t.text, t.x - left, t.y - top, tone);
    }
    void mark(const PictureMark &m)
    {
        raster_box(target, clip,
                   {m.frame.left - left, m.frame.top - top, m.frame.right - left,
                    m.frame.bottom - top},
                   tone);
        raster_text(target, clip, glyphs.text, m.digit.text, m.digit.x - left, m.digit.y - top,
                    tone);
    }
};

void draw_picture_ink(const PixelRows &target, const TreePicture &picture,
                      const PictureGlyphs &glyphs, int left, int top, PixelTone tone)
{
    // Only the part of target that lies within the picture is drawn on.
    const int w = std::min(target.width, picture.width - left);
    const int h = std::min(target.height, picture.height - top);
    if (w <= 0 || h <= 0)
        return;
    const PictureRect window = {left, top, left + w - 1, top + h - 1};
    InkDrawer drawer{target, glyphs, {0, 0, w - 1, h - 1}, left, top, tone};
    visit_picture(picture, window, drawer);
}

void draw_picture_window(const PixelRows &target, const TreePicture &picture,
                         const PictureGlyphs &glyphs, int left, int top)
{
    fill_pixel_rows(target, TONE_PAPER);
    draw_picture_ink(target, picture, glyphs, left, top, TONE_INK);
}
