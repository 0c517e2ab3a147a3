// The check of an archive's bytes: every chunk complete, every header field true to its chunk.
#include "resources/resource_loader.h"

#include <cstdint>

// A datafile: DAT_MAGIC, the object count, then the objects, each after its properties. All
// numbers are big-endian.
//   property  "prop", its kind (4 bytes), its size n (4 bytes), n bytes of UTF-8 text
//   object    its kind (4 bytes), the chunk's stored size and data size (4 bytes each), and
//             then the data; a negative data size marks a chunk compressed on its own
// A font chunk (the readers' current format): a height of 0 (2 bytes), the number of ranges
// (2 bytes), and per range its depth (1 byte: 1 or 255 for a mono range, else the colour depth
// of its glyph bitmaps), its first and last character (4 bytes each) and one glyph per character:
// a width and a height (2 bytes each), then the glyph's pixels, ((w + 7) / 8) * h bytes for a
// mono glyph, w * h pixels for a colour glyph.
// A bitmap chunk: its depth (2 bytes, negative with an alpha channel), width, height (2 bytes
// each) and w * h pixels.

enum {
    OBJECT_HEADER_BYTES = 12,   // the kind and the two chunk sizes
    FONT_CURRENT_FORMAT = 0,    // the height field of today's fonts; others are obsolete formats
    MONO_RANGE_DEPTH = 1,
    MONO_RANGE_DEPTH_OLD = 255,
    OLD_COLOUR_RANGE_DEPTH = 0, // read as 8
    LARGEST_CHARACTER = 0x10FFFF,
    MONO_GLYPH_SIDE_MAX = 0x7FFF,
};

namespace {

// A cursor over bytes; a read past the end clears ok, and every read after that gives 0.
struct Span {
    const unsigned char *at;
    size_t left;
    bool ok;
};

} // namespace

static uint32_t take(Span &span, size_t n)
{
    if (!span.ok || span.left < n) {
        span.ok = false;
        return 0;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < n; i++)
        value = value << 8 | span.at[i];
    span.at += n;
    span.left -= n;
    return value;
}

// Splits the next n bytes off span.
static Span split(Span &span, uint64_t n)
{
    if (!span.ok || span.left < n) {
        span.ok = false;
        return Span{span.at, 0, false};
    }
    Span part{span.at, static_cast<size_t>(n), true};
    span.at += n;
    span.left -= n;
    return part;
}

// Bytes per pixel that the library's bitmap reader takes at depth bits (negative: with alpha);
// 0 for a depth that it has no bitmap functions for, or reads only in an obsolete layout.
static int pixel_bytes(int bits)
{
    switch (bits) {
    case 8:
        return 1;
    case 15:
    case 16:
        return 2;
    case 24:
    case 32: // red, green, blue; a 32-bit bitmap without alpha stores no fourth byte
        return 3;
    case -32:
        return 4;
    default:
        return 0;
    }
}

// A bitmap's width, height and pixels; an empty bitmap has no line for the library to point at.
static bool pixels_fit(Span &span, int bytes_per_pixel)
{
    uint64_t w = take(span, 2);
    uint64_t h = take(span, 2);
    return span.ok && w > 0 && h > 0 && split(span, w * h * bytes_per_pixel).ok;
}

static bool font_is_readable(Span chunk)
{
    if (take(chunk, 2) != FONT_CURRENT_FORMAT)
        return false;
    // A font of no ranges is left without its drawing functions, which the first text or the
    // release then calls.
    uint32_t ranges = take(chunk, 2);
    if (!chunk.ok || ranges == 0)
        return false;
    bool font_is_mono = false;
    for (uint32_t r = 0; r < ranges; r++) {
        uint32_t depth = take(chunk, 1);
        bool mono = depth == MONO_RANGE_DEPTH || depth == MONO_RANGE_DEPTH_OLD;
        int bytes_per_pixel = pixel_bytes(depth == OLD_COLOUR_RANGE_DEPTH ? 8 : depth);
        // The font's functions are those of its last range: a mono range among colour ones
        // would be drawn as bitmaps, and the other way round.
        if (r == 0)
            font_is_mono = mono;
        if (mono != font_is_mono || (!mono && bytes_per_pixel == 0))
            return false;
        uint32_t first = take(chunk, 4);
        uint32_t last = take(chunk, 4);
        if (!chunk.ok || first > last || last > LARGEST_CHARACTER)
            return false;
        for (uint32_t ch = first; ch <= last; ch++) {
            if (mono) {
                uint64_t w = take(chunk, 2);
                uint64_t h = take(chunk, 2);
                // A mono glyph keeps its size in two shorts, and one with rows but no columns
                // is drawn as a row that never ends.
                if (!chunk.ok || w > MONO_GLYPH_SIDE_MAX || h > MONO_GLYPH_SIDE_MAX ||
                    (w == 0 && h > 0) || !split(chunk, (w + 7) / 8 * h).ok)
                    return false;
            } else if (!pixels_fit(chunk, bytes_per_pixel)) {
                return false;
            }
        }
    }
    return true;
}

static bool bitmap_is_readable(Span chunk)
{
    int bits = static_cast<int16_t>(take(chunk, 2));
    int bytes_per_pixel = pixel_bytes(bits);
    return chunk.ok && bytes_per_pixel > 0 && pixels_fit(chunk, bytes_per_pixel);
}

int archive_is_well_formed(const unsigned char *bytes, size_t size)
{
    Span span{bytes, size, true};
    if (take(span, 4) != static_cast<uint32_t>(DAT_MAGIC))
        return 0;
    uint32_t count = take(span, 4);
    if (!span.ok || count > span.left / OBJECT_HEADER_BYTES)
        return 0;
    for (uint32_t objects = 0; objects < count;) {
        uint32_t kind = take(span, 4);
        if (kind == static_cast<uint32_t>(DAT_PROPERTY)) {
            // A property list ends at an entry of the kind DAT_END: a property of that kind
            // would hide the ones after it from their release.
            uint32_t property_kind = take(span, 4);
            uint32_t text_size = take(span, 4);
            if (!span.ok || property_kind == static_cast<uint32_t>(DAT_END) ||
                !split(span, text_size).ok)
                return 0;
            continue;
        }
        take(span, 4); // the stored size, which the readers do not use
        uint32_t data_size = take(span, 4);
        // A chunk compressed on its own (negative size) is not read: the archive is compressed
        // as a whole.
        if (!span.ok || data_size > INT32_MAX)
            return 0;
        Span chunk = split(span, data_size);
        // Only fonts and bitmaps are known here: an object of another kind is refused rather
        // than handed to a reader whose fields are not checked.
        bool readable = kind == static_cast<uint32_t>(DAT_FONT)     ? font_is_readable(chunk)
                        : kind == static_cast<uint32_t>(DAT_BITMAP) ? bitmap_is_readable(chunk)
                                                                     : false;
        if (!readable)
            return 0;
        objects++;
    }
    return 1;
}
