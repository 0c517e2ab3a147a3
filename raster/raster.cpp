// Drawing a rectangle of the tree picture from its geometry. The library's line goes through
// do_line with a clipping putpixel, and its steps depend only on the differences of its end
// points; rect, hline and glyphs clip per pixel too. So every primitive drawn with the origin
// shifted into a smaller bitmap gives the pixels the whole picture has there.
#include "raster/raster.h"

#include <algorithm>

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

// The window's rectangle in picture coordinates, inclusive.
struct Window {
    int left;
    int top;
    int right;
    int bottom;
    bool meets(int x1, int y1, int x2, int y2) const
    {
        return x1 <= right && x2 >= left && y1 <= bottom && y2 >= top;
    }
};

// The part of a width x height bitmap at (left, top) that lies within the picture; false
// when it holds none of it.
static bool window_within(const TreePicture &picture, int left, int top, int width, int height,
                          Window *window)
{
    const int w = std::min(width, picture.width - left);
    const int h = std::min(height, picture.height - top);
    *window = Window{left, top, left + w - 1, top + h - 1};
    return w > 0 && h > 0;
}

// Calls the visitor's rule(), box(), line() and text() for every item that meets the window,
// each with its bounding box in picture coordinates.
template <typename Visitor>
static void visit_items(const TreePicture &picture, const Window &window, Visitor &visitor)
{
    // The rule spans the picture's width, whichever part of it the window shows.
    if (window.meets(0, RULE_Y, picture.width - 1, RULE_Y))
        visitor.rule(Window{0, RULE_Y, picture.width - 1, RULE_Y});
    for (const PictureBox &b : picture.boxes) {
        if (window.meets(b.left, b.top, b.right, b.bottom))
            visitor.box(b, Window{b.left, b.top, b.right, b.bottom});
    }
    for (const PictureLine &l : picture.lines) {
        const Window extent{std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2),
                            std::max(l.y1, l.y2)};
        if (window.meets(extent.left, extent.top, extent.right, extent.bottom))
            visitor.line(l, extent);
    }
    for (const auto *texts : {&picture.header, &picture.labels}) {
        for (const PictureText &t : *texts) {
            const Window extent{t.x, t.y, t.x + t.w - 1, t.y + t.h - 1};
            if (window.meets(extent.left, extent.top, extent.right, extent.bottom))
                visitor.text(t, extent);
        }
    }
}

struct InkDrawer {
    BITMAP *target;
    const PictureFonts &fonts;
    const TreePicture &picture;
    int left;
    int top;
    int colour;
    void rule(const Window &)
    {
        hline(target, -left, RULE_Y - top, picture.width - 1 - left, colour);
    }
    void box(const PictureBox &b, const Window &)
    {
        rect(target, b.left - left, b.top - top, b.right - left, b.bottom - top, colour);
    }
    void line(const PictureLine &l, const Window &)
    {
        ::line(target, l.x1 - left, l.y1 - top, l.x2 - left, l.y2 - top, colour);
    }
    void text(const PictureText &t, const Window &)
    {
        textout_ex(target, picture_font(fonts, t.font), t.text, t.x - left, t.y - top, colour, -1);
    }
};

void draw_picture_ink(BITMAP *target, const TreePicture &picture, const PictureFonts &fonts,
                      int left, int top, int colour)
{
    Window window;
    if (!window_within(picture, left, top, target->w, target->h, &window))
        return;
    // Only the part of target that lies within the picture is drawn on.
    int cl, ct, cr, cb;
    get_clip_rect(target, &cl, &ct, &cr, &cb);
    set_clip_rect(target, 0, 0, window.right - left, window.bottom - top);
    InkDrawer drawer{target, fonts, picture, left, top, colour};
    visit_items(picture, window, drawer);
    set_clip_rect(target, cl, ct, cr, cb);
}

struct InkColumns {
    const Window &window;
    int *first;
    int *last;
    void cover(const Window &extent)
    {
        const int x1 = std::max(extent.left, window.left) - window.left;
        const int x2 = std::min(extent.right, window.right) - window.left;
        const int y2 = std::min(extent.bottom, window.bottom);
        for (int y = std::max(extent.top, window.top); y <= y2; ++y) {
            first[y - window.top] = std::min(first[y - window.top], x1);
            last[y - window.top] = std::max(last[y - window.top], x2);
        }
    }
    void rule(const Window &extent) { cover(extent); }
    void box(const PictureBox &, const Window &extent) { cover(extent); }
    void line(const PictureLine &, const Window &extent) { cover(extent); }
    void text(const PictureText &, const Window &extent) { cover(extent); }
};

void picture_ink_columns(const TreePicture &picture, int left, int top, int width, int rows,
                         int *first, int *last)
{
    for (int k = 0; k < rows; ++k) {
        first[k] = width;
        last[k] = -1;
    }
    Window window;
    if (!window_within(picture, left, top, width, rows, &window))
        return;
    InkColumns columns{window, first, last};
    visit_items(picture, window, columns);
}

void draw_picture_window(BITMAP *target, const TreePicture &picture, const PictureFonts &fonts,
                         int left, int top)
{
    clear_to_color(target, picture_paper(target));
    draw_picture_ink(target, picture, fonts, left, top, 0);
}
