// A text measured by the document font's table: from the left, the longest ligature that starts
// at each place, else the character; the advances and the kerning of each pair summed.
#include "picture/document_font.h"

#include <algorithm>
#include <cstring>

// The length of the UTF-8 character that starts at text (1 for a stray byte).
static size_t character_length(const char *text)
{
    const unsigned char lead = static_cast<unsigned char>(*text);
    const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 1;
    return length;
}

// The glyph that text begins with, and its bytes in *length; -1 for a character without one.
static int glyph_at(const char *text, size_t *length)
{
    int best = -1;
    size_t best_length = 0;
    for (int i = DOCUMENT_CHARACTER_COUNT; i < DOCUMENT_GLYPH_COUNT; ++i) {
        const size_t n = strlen(DOCUMENT_GLYPHS[i].text);
        if (n > best_length && strncmp(text, DOCUMENT_GLYPHS[i].text, n) == 0) {
            best = i;
            best_length = n;
        }
    }
    if (best >= 0) {
        *length = best_length;
        return best;
    }
    *length = character_length(text);
    char character[8] = {};
    memcpy(character, text, *length);
    const DocumentGlyph *first = DOCUMENT_GLYPHS, *end = DOCUMENT_GLYPHS + DOCUMENT_CHARACTER_COUNT;
    const DocumentGlyph *found = std::lower_bound(
        first, end, character,
        [](const DocumentGlyph &g, const char *c) { return strcmp(g.text, c) < 0; });
    return found != end && strcmp(found->text, character) == 0 ? static_cast<int>(found - first)
                                                                : -1;
}

static int kern_of(int left, int right)
{
    const DocumentKern *first = DOCUMENT_KERNS, *end = DOCUMENT_KERNS + DOCUMENT_KERN_COUNT;
    const DocumentKern *found = std::lower_bound(first, end, DocumentKern{left, right, 0},
                                                 [](const DocumentKern &a, const DocumentKern &b) {
                                                     return a.left < b.left ||
                                                            (a.left == b.left && a.right < b.right);
                                                 });
    return found != end && found->left == left && found->right == right ? found->value : 0;
}

TextExtent document_text_extent(const char *text, int em_pixels)
{
    const int em = DOCUMENT_FONT_UNITS_PER_EM;
    // In font units, y upwards, until the end.
    long pen = 0;
    long left = 0, right = 0, top = 0, bottom = 0;
    bool inked = false;
    int previous = -1;
    for (const char *p = text; *p != '\0';) {
        size_t length;
        const int g = glyph_at(p, &length);
        p += length;
        const DocumentGlyph unknown = {"", em, 0, em, 0, em};
        const DocumentGlyph &glyph = g >= 0 ? DOCUMENT_GLYPHS[g] : unknown;
        if (previous >= 0 && g >= 0)
            pen += kern_of(previous, g);
        previous = g;
        if (glyph.ink_right > glyph.ink_left) {
            const long l = pen + glyph.ink_left, r = pen + glyph.ink_right;
            left = inked ? std::min(left, l) : l;
            right = inked ? std::max(right, r) : r;
            top = inked ? std::max<long>(top, glyph.ink_top) : glyph.ink_top;
            bottom = inked ? std::min<long>(bottom, glyph.ink_bottom) : glyph.ink_bottom;
            inked = true;
        }
        pen += glyph.advance;
    }
    const double scale = static_cast<double>(em_pixels) / em;
    return {pen * scale, left * scale, right * scale, -top * scale, -bottom * scale};
}
