// Glyph data read from the library's own mono font records, and bitmaps' rows lent to the raster.
#include "resources/font_glyphs.h"

#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstring>
#include <new>

int convert_font_glyphs(const FONT *mono, GlyphFontData &data)
{
    if (!is_mono_font(const_cast<FONT *>(mono)))
        return -1;
    // The library's glyph of each code: a code without one of its own shares the stand-in's,
    // and so do its bits.
    const FONT_GLYPH *source[GLYPH_CODES] = {};
    size_t bytes = 0;
    // Code 0 ends a text and is never drawn.
    for (int code = 1; code < GLYPH_CODES; ++code) {
        source[code] = _mono_find_glyph(mono, code);
        const FONT_GLYPH *g = source[code];
        if (g != nullptr && std::find(source, source + code, g) == source + code)
            bytes += static_cast<size_t>((g->w + 7) / 8) * g->h;
    }
    try {
        data.glyphs.assign(GLYPH_CODES, Glyph{0, 0, 0, 0});
        data.bits.assign(bytes, 0);
    } catch (const std::bad_alloc &) {
        data = GlyphFontData{};
        return -1;
    }
    data.height = mono->height;
    uint32_t offset = 0;
    for (int code = 1; code < GLYPH_CODES; ++code) {
        const FONT_GLYPH *g = source[code];
        if (g == nullptr)
            continue;
        Glyph &glyph = data.glyphs[static_cast<size_t>(code)];
        const FONT_GLYPH *const *first = std::find(source, source + code, g);
        if (first != source + code) {
            glyph = data.glyphs[static_cast<size_t>(first - source)];
            continue;
        }
        const size_t size = static_cast<size_t>((g->w + 7) / 8) * g->h;
        memcpy(data.bits.data() + offset, g->dat, size);
        // As mono_render_char places it.
        glyph = Glyph{g->w, g->h, static_cast<int16_t>((mono->height - g->h) / 2), offset};
        offset += static_cast<uint32_t>(size);
    }
    return 0;
}

PixelRows bitmap_pixel_rows(BITMAP *bitmap)
{
    return {bitmap->line, bitmap->w, bitmap->h, bitmap_color_depth(bitmap)};
}
