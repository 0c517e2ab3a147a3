// The library's mono fonts as the raster's glyph data, and its memory bitmaps as rows of pixels.
#pragma once

#include <allegro.h>

#include "raster/glyphs.h"
#include "raster/raster.h"

// The glyphs that the font mono draws for each byte of single-byte text, as textout_ex draws
// them: a code it has no glyph for gets the library's glyph for a missing character, and every
// glyph stands (text_height - its height) / 2 rows below the text's top. 0; -1 when the font is
// not a mono font or memory runs out.
int convert_font_glyphs(const FONT *mono, GlyphFontData &data);
// A memory bitmap of 16 or 24 bits (a sub-bitmap of one too), as rows for the raster to draw in.
PixelRows bitmap_pixel_rows(BITMAP *bitmap);
