// The documents' font, DejaVu Sans, by its own metrics: the table the build writes from the font
// file (tools/font_metrics.cpp), and a text measured by it as HarfBuzz sets it.
#pragma once

// A unit of text that shaping sets as one glyph: a character, or a ligature's characters (ff,
// ffi). Font units, y upwards from the baseline, as the font has them.
struct DocumentGlyph {
    char text[8]; // UTF-8
    int advance;
    int ink_left;
    int ink_right;
    int ink_bottom;
    int ink_top;
};

// What shaping adds to the left glyph's advance where the right one follows it.
struct DocumentKern {
    int left; // indices into DOCUMENT_GLYPHS
    int right;
    int value;
};

extern const int DOCUMENT_FONT_UNITS_PER_EM;
// The characters in ascending order (DOCUMENT_CHARACTER_COUNT of them), then the ligatures.
extern const DocumentGlyph DOCUMENT_GLYPHS[];
extern const int DOCUMENT_GLYPH_COUNT;
extern const int DOCUMENT_CHARACTER_COUNT;
// Ordered by left glyph, then right glyph.
extern const DocumentKern DOCUMENT_KERNS[];
extern const int DOCUMENT_KERN_COUNT;

// A text set from pen x 0 on the baseline, in pixels at em_pixels an em: its advance and the box
// of its ink, y downwards (top is negative above the baseline). An empty text has none: every
// field 0. A character that no label or header can hold (none that the table lacks) counts as
// an em of ink.
struct TextExtent {
    double advance;
    double left;
    double right;
    double top;
    double bottom;
};

TextExtent document_text_extent(const char *text, int em_pixels);

// The TeX documents set their labels in Latin Modern Roman (at 9 pt, from its lmr9.afm), whose
// ink is centred by these: each character of a name (ascending) and its side bearings, in
// thousandths of an em.
struct TexBearings {
    char character;
    double left;
    double right;
};

extern const TexBearings TEX_LABEL_BEARINGS[];
extern const int TEX_LABEL_BEARING_COUNT;
