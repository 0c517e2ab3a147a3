// Glyph data read from the library's own mono font records, and bitmaps' rows lent to the raster.
#include "resources/font_glyphs.h"

#include <allegro/internal/aintern.h>

#include <map>
#include <new>

int convert_font_glyphs(const FONT *mono, GlyphFontData &data)
{
    if (!is_mono_font(const_cast<FONT *>(mono)))
        return -1;
    try {
        data.height = mono->height;
        data.glyphs.assign(GLYPH_CODES, Glyph{0, 0, 0, 0});
        data.bits.clear();
        // Codes that fall back to the same glyph share its bits.
        std::map<const FONT_GLYPH *, uint32_t> offsets;
        // Code 0 ends a text and is never drawn.
        for (int code = 1; code < GLYPH_CODES; ++code) {
            const FONT_GLYPH *g = _mono_find_glyph(mono, code);
            if (g == nullptr)
                continue;
            auto known = offsets.find(g);
            if (known == offsets.end()) {
                known = offsets.emplace(g, static_cast<uint32_t>(data.bits.size())).first;
                const size_t size = static_cast<size_t>((g->w + 7) / 8) * g->h;
                data.bits.insert(data.bits.end(), g->dat, g->dat + size);
            }
            // As mono_render_char places it.
            const int top = (mono->height - g->h) / 2;
            data.glyphs[static_cast<size_t>(code)] =
                Glyph{g->w, g->h, static_cast<int16_t>(top), known->second};
        }
    } catch (const std::bad_alloc &) {
        data = GlyphFontData{};
        return -1;
    }
    return 0;
}

PixelRows bitmap_pixel_rows(BITMAP *bitmap)
{
    return {bitmap->line, bitmap->w, bitmap->h, bitmap_color_depth(bitmap)};
}
