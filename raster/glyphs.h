// The bitmap fonts' glyphs as plain data: what the raster sets the picture's text with.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/picture.h"

enum { GLYPH_CODES = 256 }; // the text is single-byte: one glyph a byte

// One character's glyph: height rows of (width + 7) / 8 bytes from the font's bits at offset,
// the top bit of each byte its leftmost pixel. It stands top rows below the text's top, and the
// text moves on by its width.
struct Glyph {
    int16_t width;
    int16_t height;
    int16_t top;
    uint32_t offset;
};

// A bitmap font: the glyph of every byte code, a code the font has none for holding the one it
// shows in its place (or none at all: width and height 0), and the height of its text.
struct GlyphFont {
    int height;
    const Glyph *glyphs; // GLYPH_CODES of them
    const unsigned char *bits;
};

// The two fonts the picture's text is set in.
struct PictureGlyphs {
    GlyphFont text;    // plain tokens: names, parentheses, "Vyrok: "
    GlyphFont symbols; // the connectives and the Greek letters, addressed by their Symbol codes
};

// A font's glyphs in memory of their own, as the program converts its archive's fonts at start.
struct GlyphFontData {
    int height = 0;
    std::vector<Glyph> glyphs; // GLYPH_CODES of them
    std::vector<unsigned char> bits;
};

// The font that data holds, valid while data is neither changed nor gone.
GlyphFont glyph_font_of(const GlyphFontData &data);
// The glyphs' measures, for make_tree_picture; glyphs must outlive the result.
TextMeasure glyph_text_measure(const PictureGlyphs &glyphs);
