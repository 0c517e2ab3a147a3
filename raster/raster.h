// The tree picture drawn into the library's bitmaps: any window of it at 16 or 24 bits.
#pragma once

#include <allegro.h>

#include "picture/picture.h"

// The two bitmap fonts the picture's text is set in.
struct PictureFonts {
    FONT *text;    // plain tokens: names, parentheses, "Vyrok: "
    FONT *symbols; // the connectives and the Greek letters, addressed by their Symbol codes
};

// The measures of the fonts' glyphs, for make_tree_picture; fonts must outlive the result.
TextMeasure bitmap_text_measure(const PictureFonts &fonts);

// Draws the part of picture whose top-left is (left, top) into target, at target's own colour
// depth: white paper, everything else in colour 0. Pixels of target beyond the picture's edge
// stay white. left and top are at least 0.
void draw_picture_window(BITMAP *target, const TreePicture &picture, const PictureFonts &fonts,
                         int left, int top);
// Draws only the picture's lines, boxes and text, in colour, over what target holds. Drawing
// the same window again in white puts back white paper exactly where the ink went.
void draw_picture_ink(BITMAP *target, const TreePicture &picture, const PictureFonts &fonts,
                      int left, int top, int colour);
// For each of the rows top .. top + rows - 1 of the picture, the first and last column (from
// left, within width) that ink drawn in a window there may reach; first > last where none.
void picture_ink_columns(const TreePicture &picture, int left, int top, int width, int rows,
                         int *first, int *last);
// The paper colour at the bitmap's depth.
int picture_paper(BITMAP *target);

// Makes the memory bitmaps the picture is drawn into whole (an export's bands).
typedef BITMAP *(*BitmapMaker)(int depth, int width, int height);
BITMAP *make_picture_bitmap(int depth, int width, int height);
// Tests install a maker that fails; nullptr restores create_bitmap_ex.
void set_bitmap_maker(BitmapMaker maker);
