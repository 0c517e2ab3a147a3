// The tree picture drawn by the graphics library itself into its memory bitmaps, as the program
// drew it before it had a raster of its own: the reference the raster's pixels are held against.
#pragma once

#include <allegro.h>

#include <algorithm>

#include "picture/picture.h"

// The two fonts as the library draws them.
struct LibraryFonts {
    FONT *text;
    FONT *symbols;
};

// The library's line, rect and textout_ex for each item that meets the window, with the origin
// shifted to (left, top) and the target clipped to the part of it within the picture.
struct LibraryInkDrawer {
    BITMAP *target;
    const LibraryFonts &fonts;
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
        FONT *f = t.font == FONT_SYMBOL ? fonts.symbols : fonts.text;
        textout_ex(target, f, t.text, t.x - left, t.y - top, colour, -1);
    }
    void mark(const PictureMark &m)
    {
        rect(target, m.frame.left - left, m.frame.top - top, m.frame.right - left,
             m.frame.bottom - top, colour);
        textout_ex(target, fonts.text, m.digit.text, m.digit.x - left, m.digit.y - top, colour,
                   -1);
    }
};

inline void library_picture_ink(BITMAP *target, const TreePicture &picture,
                                const LibraryFonts &fonts, int left, int top, int colour)
{
    const int w = std::min(target->w, picture.width - left);
    const int h = std::min(target->h, picture.height - top);
    if (w <= 0 || h <= 0)
        return;
    int cl, ct, cr, cb;
    get_clip_rect(target, &cl, &ct, &cr, &cb);
    set_clip_rect(target, 0, 0, w - 1, h - 1);
    LibraryInkDrawer drawer{target, fonts, left, top, colour};
    visit_picture(picture, PictureRect{left, top, left + w - 1, top + h - 1}, drawer);
    set_clip_rect(target, cl, ct, cr, cb);
}

// White paper of the target's own depth, then the ink in colour 0.
inline void library_picture_window(BITMAP *target, const TreePicture &picture,
                                   const LibraryFonts &fonts, int left, int top)
{
    clear_to_color(target, makecol_depth(bitmap_color_depth(target), 255, 255, 255));
    library_picture_ink(target, picture, fonts, left, top, 0);
}
