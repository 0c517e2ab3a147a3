// The bitmap fonts' measures: a text is as wide as its glyphs, as high as its font.
#include "raster/glyphs.h"

GlyphFont glyph_font_of(const GlyphFontData &data)
{
    return {data.height, data.glyphs.data(), data.bits.data()};
}

static const GlyphFont &font_of(const void *glyphs, PictureFont which)
{
    const PictureGlyphs &fonts = *static_cast<const PictureGlyphs *>(glyphs);
    return which == FONT_SYMBOL ? fonts.symbols : fonts.text;
}

static int glyphs_width(const void *glyphs, PictureFont which, const char *text)
{
    const GlyphFont &font = font_of(glyphs, which);
    int width = 0;
    for (const unsigned char *code = reinterpret_cast<const unsigned char *>(text); *code != 0;
         ++code)
        width += font.glyphs[*code].width;
    return width;
}

static int glyphs_height(const void *glyphs, PictureFont which)
{
    return font_of(glyphs, which).height;
}

TextMeasure glyph_text_measure(const PictureGlyphs &glyphs)
{
    return {&glyphs, glyphs_width, glyphs_height};
}
