// Drawing a rectangle of the tree picture from its geometry, through the picture's walker.
#include "raster/raster.h"

#include <algorithm>

static FONT *picture_font(const PictureFonts &fonts, PictureFont which)
{
    return which == FONT_SYMBOL ? fonts.symbols : fonts.text;
}

static int glyphs_width(const void *fonts, PictureFont which, const char *text)
{
    return text_length(picture_font(*static_cast<const PictureFonts *>(fonts), which), text);
}

static int glyphs_height(const void *fonts, PictureFont which)
{
    return text_height(picture_font(*static_cast<const PictureFonts *>(fonts), which));
}

TextMeasure bitmap_text_measure(const PictureFonts &fonts)
{
    return {&fonts, glyphs_width, glyphs_height};
}

static BITMAP *create_memory_bitmap(int depth, int width, int height)
{
    return create_bitmap_ex(depth, width, height);
}

static BitmapMaker bitmap_maker = create_memory_bitmap;

BITMAP *make_picture_bitmap(int depth, int width, int height)
{
    return bitmap_maker(depth, width, height);
}

void set_bitmap_maker(BitmapMaker maker)
{
    bitmap_maker = maker != nullptr ? maker : create_memory_bitmap;
}

int picture_paper(BITMAP *target)
{
    // Of the target's own depth: an export's band need not have the screen's.
    return makecol_depth(bitmap_color_depth(target), 255, 255, 255);
}

// The part of a width x height bitmap at (left, top) that lies within the picture, in picture
// coordinates; false when it holds none of it.
static bool window_within(const TreePicture &picture, int left, int top, int width, int height,
                          PictureRect *window)
{
    const int w = std::min(width, picture.width - left);
    const int h = std::min(height, picture.height - top);
    *window = PictureRect{left, top, left + w - 1, top + h - 1};
    return w > 0 && h > 0;
}

// The library's line goes through do_line with a clipping putpixel, and its steps depend only
// on the differences of its end points; rect, hline and glyphs clip per pixel too. So every
// item drawn with the origin shifted into a smaller bitmap gives the pixels the whole picture
// has there.
struct InkDrawer {
    BITMAP *target;
    const PictureFonts &fonts;
    int left;
    int top;
    int colour;
    void line(const PictureLine &l, const PictureRect &)
    {
        ::line(target, l.x1 - left, l.y1 - top, l.x2 - left, l.y2 - top, colour);
    }
    void box(const PictureRect &b, const PictureNode &)
    {
        rect(target, b.left - left, b.top - top, b.right - left, b.bottom - top, colour);
    }
    void text(const PictureText &t, PictureTextPlace, const PictureRect &)
    {
        textout_ex(target, picture_font(fonts, t.font), t.text, t.x - left, t.y - top, colour, -1);
    }
};

void draw_picture_ink(BITMAP *target, const TreePicture &picture, const PictureFonts &fonts,
                      int left, int top, int colour)
{
    PictureRect window;
    if (!window_within(picture, left, top, target->w, target->h, &window))
        return;
    // Only the part of target that lies within the picture is drawn on.
    int cl, ct, cr, cb;
    get_clip_rect(target, &cl, &ct, &cr, &cb);
    set_clip_rect(target, 0, 0, window.right - left, window.bottom - top);
    InkDrawer drawer{target, fonts, left, top, colour};
    visit_picture(picture, window, drawer);
    set_clip_rect(target, cl, ct, cr, cb);
}

struct InkColumns {
    const PictureRect &window;
    int *first;
    int *last;
    void cover(const PictureRect &extent)
    {
        const int x1 = std::max(extent.left, window.left) - window.left;
        const int x2 = std::min(extent.right, window.right) - window.left;
        const int y2 = std::min(extent.bottom, window.bottom);
        for (int y = std::max(extent.top, window.top); y <= y2; ++y) {
            first[y - window.top] = std::min(first[y - window.top], x1);
            last[y - window.top] = std::max(last[y - window.top], x2);
        }
    }
    void line(const PictureLine &, const PictureRect &extent) { cover(extent); }
    void box(const PictureRect &b, const PictureNode &) { cover(box_extent(b)); }
    void text(const PictureText &, PictureTextPlace, const PictureRect &extent) { cover(extent); }
};

void picture_ink_columns(const TreePicture &picture, int left, int top, int width, int rows,
                         int *first, int *last)
{
    for (int k = 0; k < rows; ++k) {
        first[k] = width;
        last[k] = -1;
    }
    PictureRect window;
    if (!window_within(picture, left, top, width, rows, &window))
        return;
    InkColumns columns{window, first, last};
    visit_picture(picture, window, columns);
}

void draw_picture_window(BITMAP *target, const TreePicture &picture, const PictureFonts &fonts,
                         int left, int top)
{
    clear_to_color(target, picture_paper(target));
    draw_picture_ink(target, picture, fonts, left, top, 0);
}
