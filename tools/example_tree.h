// The example trees of the intro picture and the icon, laid out and drawn as the tree page draws.
#pragma once

#include <allegro.h>

#include "raster/glyphs.h"

// Validates proposition into a tree of its own and lays out its tree picture in the two fonts.
// 0, or -1 with a message on stderr when it is refused or the record cannot be made.
int lay_out_example_tree(const char *proposition, const PictureGlyphs &glyphs,
                         TreePicture &picture);

// The glyphs of the two mono fonts, kept in data; exits with a message on stderr when either
// cannot be converted.
struct ExampleGlyphs {
    GlyphFontData text;
    GlyphFontData symbols;
    PictureGlyphs glyphs;
};
void convert_example_glyphs(FONT *gui_font, FONT *symbol_font, ExampleGlyphs &glyphs);

// The whole tree picture of proposition (white, header line, rule, boxes and lines), at least
// the screen's paper, at the current colour depth (16 or 24), drawn with the two given fonts, in
// a new bitmap that the caller destroys; *rule_y receives the row of the rule under the header.
// nullptr, with a message on stderr, when the proposition is refused or the picture cannot be
// made.
BITMAP *draw_example_tree(const char *proposition, FONT *gui_font, FONT *symbol_font, int *rule_y);
