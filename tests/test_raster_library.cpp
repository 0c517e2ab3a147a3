// The raster byte for byte against the graphics library's own drawing into its memory bitmaps, at
// 16 and 24 bits: each primitive in every direction and across every edge of its clip, and the
// pictures of seeded propositions of every kind through the screen's window at a grid of pan
// offsets and through every band of their export.
#include "raster/raster.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "resources/archive.h"
#include "resources/resource_loader.h"
#include "tests/draw_fixture.h"
#include "writers/bmp_writer.h"

namespace {

enum {
    WINDOW_WIDTH = 675, // the tree page's window
    WINDOW_HEIGHT = 600,
    PAN_STEP_X = 97,    // odd steps, so that the offsets fall on every parity
    PAN_STEP_Y = 89,
    SUITE_PROPOSITIONS = 300,
    SUITE_MOST_WINDOWS = 300, // windows of one picture in the suite
    FULL_PROPOSITIONS = 2000,
    MAX_TEXT = 509,
};

// Where two bitmaps of one size and depth first differ, byte for byte; "" where they do not.
std::string first_difference(BITMAP *drawn, BITMAP *expected)
{
    const size_t row_bytes = static_cast<size_t>(drawn->w) * (bitmap_color_depth(drawn) / 8);
    for (int y = 0; y < drawn->h; ++y) {
        if (memcmp(drawn->line[y], expected->line[y], row_bytes) == 0)
            continue;
        int x = 0;
        while (getpixel(drawn, x, y) == getpixel(expected, x, y))
            ++x;
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
               describe_pixel(getpixel(drawn, x, y)) + ", the library's " +
               describe_pixel(getpixel(expected, x, y));
    }
    return "";
}

::testing::AssertionResult same_bytes(BITMAP *drawn, BITMAP *expected)
{
    const std::string difference = first_difference(drawn, expected);
    if (difference.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the raster's pixel at " << difference;
}

// The archive's two fonts, as the program draws its pictures in them, loaded once and kept for
// the process.
const LibraryFonts &archive_fonts()
{
    static DATAFILE *archive = nullptr;
    static LibraryFonts fonts = {nullptr, nullptr};
    if (fonts.text == nullptr) {
        packfile_password(VORN_ARCHIVE_PASSWORD);
        archive = load_checked_archive(VORN_ARCHIVE_FILE);
        packfile_password(nullptr);
        if (archive == nullptr) {
            ADD_FAILURE() << "cannot load " VORN_ARCHIVE_FILE;
            return test_fonts();
        }
        fonts = {static_cast<FONT *>(archive[RES_FONT].dat),
                 static_cast<FONT *>(archive[RES_SYMBOL_FONT].dat)};
    }
    return fonts;
}

const PictureGlyphs &archive_glyphs()
{
    static ConvertedGlyphs *converted = nullptr;
    if (converted == nullptr) {
        converted = new ConvertedGlyphs;
        convert_glyphs(archive_fonts(), *converted);
    }
    return converted->glyphs;
}

// A mono font of the library's own records whose glyphs are 1 to 23 rows high in a font 11 rows
// high, so that its glyphs stand above, at and below the text's top, and 1 to 19 columns wide;
// its codes 0x21 .. 0xEF, the rest falling back to its '^'.
FONT *ragged_font()
{
    static FONT *made = nullptr;
    if (made != nullptr)
        return made;
    enum { FIRST = 0x21, END = 0xF0, HEIGHT = 11 };
    FONT_MONO_DATA *ranges = static_cast<FONT_MONO_DATA *>(malloc(sizeof(FONT_MONO_DATA)));
    ranges->begin = FIRST;
    ranges->end = END;
    ranges->next = nullptr;
    ranges->glyphs = static_cast<FONT_GLYPH **>(malloc(sizeof(FONT_GLYPH *) * (END - FIRST)));
    for (int code = FIRST; code < END; ++code) {
        const int w = 1 + code % 19, h = 1 + code % 23;
        const int stride = (w + 7) / 8;
        FONT_GLYPH *g = static_cast<FONT_GLYPH *>(malloc(sizeof(FONT_GLYPH) + stride * h));
        g->w = static_cast<short>(w);
        g->h = static_cast<short>(h);
        for (int i = 0; i < stride * h; ++i)
            g->dat[i] = static_cast<unsigned char>((code * 37 + i * 101) >> 2);
        ranges->glyphs[code - FIRST] = g;
    }
    made = static_cast<FONT *>(malloc(sizeof(FONT)));
    made->data = ranges;
    made->height = HEIGHT;
    made->vtable = font_vtable_mono;
    return made;
}

class RasterAgainstLibrary : public DrawTest {
protected:
    int white() const { return makecol(255, 255, 255); }

    // Two bitmaps of one size at the test's depth: the raster's and the library's.
    struct Pair {
        Bitmap raster;
        Bitmap library;
    };
    Pair pair(int w, int h, int colour)
    {
        return {make_bitmap(w, h, colour), make_bitmap(w, h, colour)};
    }

    // A random clip rectangle within a w x h bitmap, sometimes the whole of it.
    static PictureRect random_clip(std::mt19937 &random, int w, int h)
    {
        if (random() % 4 == 0)
            return {0, 0, w - 1, h - 1};
        const int left = static_cast<int>(random() % static_cast<unsigned>(w));
        const int top = static_cast<int>(random() % static_cast<unsigned>(h));
        const int right = left + static_cast<int>(random() % static_cast<unsigned>(w - left));
        const int bottom = top + static_cast<int>(random() % static_cast<unsigned>(h - top));
        return {left, top, right, bottom};
    }

    // Draws with the raster into p.raster and with the library into p.library, both clipped
    // to clip, in ink on paper or in paper on ink.
    void draw_both(Pair &p, const PictureRect &clip, PixelTone tone,
                   const std::function<void(const PixelRows &, PixelTone)> &raster,
                   const std::function<void(BITMAP *, int)> &library)
    {
        raster(bitmap_pixel_rows(p.raster.get()), tone);
        set_clip_rect(p.library.get(), clip.left, clip.top, clip.right, clip.bottom);
        library(p.library.get(), tone == TONE_INK ? 0 : white());
        set_clip_rect(p.library.get(), 0, 0, p.library->w - 1, p.library->h - 1);
    }
};

// End points inside, on and beyond the clip, in all eight directions, and each line the other
// way round as well: a line and its reverse may differ where the steps tie.
TEST_P(RasterAgainstLibrary, LinesTakeTheLibrarysStepsInEveryDirection)
{
    std::mt19937 random(20270101u + static_cast<unsigned>(GetParam()));
    int reversed_differently = 0;
    for (int round = 0; round < 3000; ++round) {
        const int w = 1 + static_cast<int>(random() % 80), h = 1 + static_cast<int>(random() % 60);
        const PixelTone tone = round % 5 == 0 ? TONE_PAPER : TONE_INK;
        const PictureRect clip = random_clip(random, w, h);
        auto coordinate = [&](int side) {
            return static_cast<int>(random() % static_cast<unsigned>(side + 40)) - 20;
        };
        const PictureLine line = {coordinate(w), coordinate(h), coordinate(w), coordinate(h)};
        SCOPED_TRACE("line (" + std::to_string(line.x1) + ", " + std::to_string(line.y1) +
                     ") to (" + std::to_string(line.x2) + ", " + std::to_string(line.y2) +
                     ") in " + std::to_string(w) + "x" + std::to_string(h));
        Pair forward = pair(w, h, tone == TONE_INK ? white() : 0);
        Pair backward = pair(w, h, tone == TONE_INK ? white() : 0);
        const PictureLine back = {line.x2, line.y2, line.x1, line.y1};
        for (auto *p : {&forward, &backward}) {
            const PictureLine &l = p == &forward ? line : back;
            draw_both(
                *p, clip, tone,
                [&](const PixelRows &rows, PixelTone t) { raster_line(rows, clip, l, t); },
                [&](BITMAP *bmp, int c) { ::line(bmp, l.x1, l.y1, l.x2, l.y2, c); });
            ASSERT_TRUE(same_bytes(p->raster.get(), p->library.get()))
                << (p == &forward ? "forward" : "backward");
        }
        reversed_differently +=
            !first_difference(forward.library.get(), backward.library.get()).empty();
    }
    EXPECT_GT(reversed_differently, 0) << "no line differed from its reverse: ties untested";
}

// Corners in any order, boxes of one pixel, one row and one column, clipped on every side.
TEST_P(RasterAgainstLibrary, BoxesAreTheLibrarysOutlines)
{
    std::mt19937 random(20270102u + static_cast<unsigned>(GetParam()));
    for (int round = 0; round < 3000; ++round) {
        const int w = 1 + static_cast<int>(random() % 70), h = 1 + static_cast<int>(random() % 50);
        const PixelTone tone = round % 5 == 0 ? TONE_PAPER : TONE_INK;
        const PictureRect clip = random_clip(random, w, h);
        auto coordinate = [&](int side) {
            return static_cast<int>(random() % static_cast<unsigned>(side + 20)) - 10;
        };
        PictureRect box = {coordinate(w), coordinate(h), coordinate(w), coordinate(h)};
        if (round % 7 == 0)
            box.right = box.left;
        if (round % 11 == 0)
            box.bottom = box.top + (round % 2);
        SCOPED_TRACE("box (" + std::to_string(box.left) + ", " + std::to_string(box.top) +
                     ")-(" + std::to_string(box.right) + ", " + std::to_string(box.bottom) +
                     ") in " + std::to_string(w) + "x" + std::to_string(h));
        Pair p = pair(w, h, tone == TONE_INK ? white() : 0);
        draw_both(
            p, clip, tone,
            [&](const PixelRows &rows, PixelTone t) { raster_box(rows, clip, box, t); },
            [&](BITMAP *bmp, int c) { rect(bmp, box.left, box.top, box.right, box.bottom, c); });
        ASSERT_TRUE(same_bytes(p.raster.get(), p.library.get()));
    }
}

// Every byte code of each font alone (a code a font lacks included), and runs of them, at every
// place across the clip's edges.
TEST_P(RasterAgainstLibrary, TextIsTheLibrarysGlyphsForEveryCodeClippedPerPixel)
{
    struct Font {
        const char *name;
        FONT *library;
        const GlyphFont *raster;
    };
    ConvertedGlyphs ragged;
    convert_glyphs({ragged_font(), ragged_font()}, ragged);
    const Font fonts[] = {
        {"the archive's text font", archive_fonts().text, &archive_glyphs().text},
        {"the archive's symbol font", archive_fonts().symbols, &archive_glyphs().symbols},
        {"the built-in font", test_fonts().text, &test_glyphs().text},
        {"the grid font", test_fonts().symbols, &test_glyphs().symbols},
        {"the ragged font", ragged_font(), &ragged.glyphs.text},
    };
    std::mt19937 random(20270103u + static_cast<unsigned>(GetParam()));
    for (const Font &font : fonts) {
        SCOPED_TRACE(font.name);
        for (int code = 1; code < GLYPH_CODES; ++code) {
            const char one[2] = {static_cast<char>(code), '\0'};
            std::string run;
            for (int k = 0; k < 6; ++k)
                run += static_cast<char>(1 + random() % 255);
            for (const std::string &text : {std::string(one), run}) {
                const int w = 1 + static_cast<int>(random() % 40);
                const int h = 1 + static_cast<int>(random() % 30);
                const PictureRect clip = random_clip(random, w, h);
                const int x = static_cast<int>(random() % static_cast<unsigned>(w + 30)) - 20;
                const int y = static_cast<int>(random() % static_cast<unsigned>(h + 30)) - 20;
                SCOPED_TRACE("code " + std::to_string(code) + " at (" + std::to_string(x) +
                             ", " + std::to_string(y) + ")");
                const PixelTone tone = code % 5 == 0 ? TONE_PAPER : TONE_INK;
                Pair p = pair(w, h, tone == TONE_INK ? white() : 0);
                draw_both(
                    p, clip, tone,
                    [&](const PixelRows &rows, PixelTone t) {
                        raster_text(rows, clip, *font.raster, text.c_str(), x, y, t);
                    },
                    [&](BITMAP *bmp, int c) {
                        textout_ex(bmp, font.library, text.c_str(), x, y, c, -1);
                    });
                ASSERT_TRUE(same_bytes(p.raster.get(), p.library.get()));
            }
            EXPECT_EQ(font.raster->glyphs[code].width, text_length(font.library, one));
        }
        EXPECT_EQ(font.raster->height, text_height(font.library));
    }
}

// ---- Pictures of seeded propositions -----------------------------------------------------------

// Atom names: Greek ones in several cases (drawn as symbols), near misses that are not, and
// names of up to 15 characters, wider than their boxes.
const char *const NAMES[] = {"a",     "b",    "c",     "x1",     "alfa", "ALPHA",
                             "Beta",  "gama", "GAMMA", "delta",  "alf",  "alphaa",
                             "q_2",   "Z9",   "long_name_here_",  "abcdefghijklmno",
                             "Delta", "epsilon"};

struct Proposition {
    std::string kind;
    std::string text;
};

std::string pick_name(std::mt19937 &random)
{
    return NAMES[random() % (sizeof NAMES / sizeof NAMES[0])];
}

// A tree of about n atoms grown at random: either connective, negations, parentheses that
// group or only repeat the grouping, blanks between the tokens.
std::string random_tree(std::mt19937 &random, int n)
{
    if (n <= 1) {
        std::string atom = pick_name(random);
        return random() % 4 == 0 ? "!" + atom : atom;
    }
    const int left = 1 + static_cast<int>(random() % static_cast<unsigned>(n - 1));
    const char *op = random() % 2 == 0 ? "&" : random() % 2 == 0 ? "|" : " | ";
    std::string text = random_tree(random, left) + op + random_tree(random, n - left);
    if (random() % 3 == 0)
        text = "(" + text + ")";
    return random() % 6 == 0 ? "!(" + text + ")" : text;
}

std::string chain(const std::string &op, int atoms, const std::string &name = "a")
{
    std::string text = name;
    for (int i = 1; i < atoms; ++i)
        text += op + name;
    return text;
}

std::string balanced(std::mt19937 &random, int atoms)
{
    if (atoms == 1)
        return pick_name(random);
    const int left = atoms / 2;
    return "(" + balanced(random, left) + (random() % 2 ? "|" : "&") +
           balanced(random, atoms - left) + ")";
}

// 128 different atoms, the most a proposition may hold, grouped at random.
std::string all_atoms(std::mt19937 &random)
{
    std::string text;
    for (int i = 0; i < MAX_ATOMS; ++i) {
        if (i > 0)
            text += random() % 3 == 0 ? "|" : "&";
        text += std::string(1, static_cast<char>('a' + i / 10)) + std::to_string(i % 10);
    }
    return text;
}

// The index-th proposition of the seeded set: the largest pictures first, then every kind in
// turn, each of a size drawn at random; never longer than a proposition file's line.
Proposition seeded_proposition(int index)
{
    std::mt19937 random(9001u + static_cast<unsigned>(index));
    switch (index) {
    case 0: return {"the largest: 255 atoms joined by &", chain("&", 255)};
    case 1: return {"the deepest: 508 negations", std::string(508, '!') + "a"};
    case 2: return {"255 atoms joined by |", chain("|", 255, "b")};
    case 3: return {"128 atoms", all_atoms(random)};
    default: break;
    }
    const int small = 1 + static_cast<int>(random() % 12);
    const int large = 13 + static_cast<int>(random() % 48);
    const int atoms = random() % 4 == 0 ? large : small;
    Proposition p;
    switch (index % 8) {
    case 0: p = {"a conjunction chain", chain("&", atoms, pick_name(random))}; break;
    case 1: p = {"a disjunction chain", chain("|", atoms, pick_name(random))}; break;
    case 2: {
        const int depth = 1 + static_cast<int>(random() % 60);
        p = {"negations", std::string(static_cast<size_t>(depth), '!') + random_tree(random, 3)};
        break;
    }
    case 3: p = {"a balanced tree", balanced(random, atoms)}; break;
    case 4: p = {"a single atom", pick_name(random)}; break;
    case 5: p = {"128 atoms", all_atoms(random)}; break;
    default: p = {"a random tree", random_tree(random, atoms)}; break;
    }
    if (p.text.size() > MAX_TEXT)
        p.text = random_tree(random, small);
    return p;
}

// The offsets of the window along one side: every step, and the far end.
std::vector<int> pan_offsets(int picture_side, int window_side, int step)
{
    std::vector<int> offsets;
    const int far = std::max(0, picture_side - window_side);
    for (int offset = 0; offset < far; offset += step)
        offsets.push_back(offset);
    offsets.push_back(far);
    return offsets;
}

struct Tally {
    long windows = 0;
    long bands = 0;
};

class PicturesAgainstLibrary : public RasterAgainstLibrary {
protected:
    // The picture of text in fonts, through the window at every offset of the grid and through
    // every band of its export, raster against library. A grid of more than most_windows (0:
    // no bound) has its steps multiplied by the least odd factor that brings it within.
    void check_picture(const std::string &text, const LibraryFonts &fonts,
                       const PictureGlyphs &glyphs, size_t most_windows, Tally &tally)
    {
        ASSERT_TRUE(validate(text.c_str()));
        TreePicture picture;
        ASSERT_FALSE(make_tree_picture(tree, glyph_text_measure(glyphs), picture).failed());
        std::vector<int> lefts, tops;
        for (int factor = 1;; factor += 2) {
            lefts = pan_offsets(picture.width, WINDOW_WIDTH, PAN_STEP_X * factor);
            tops = pan_offsets(picture.height, WINDOW_HEIGHT, PAN_STEP_Y * factor);
            if (most_windows == 0 || lefts.size() * tops.size() <= most_windows)
                break;
        }
        Pair window = pair(WINDOW_WIDTH, WINDOW_HEIGHT, 0);
        for (int top : tops) {
            for (int left : lefts) {
                draw_picture_window(bitmap_pixel_rows(window.raster.get()), picture, glyphs,
                                    left, top);
                library_picture_window(window.library.get(), picture, fonts, left, top);
                ASSERT_TRUE(same_bytes(window.raster.get(), window.library.get()))
                    << "in the window at (" << left << ", " << top << ")";
                ++tally.windows;
            }
        }
        BmpBands bands;
        ASSERT_FALSE(make_bmp_bands(bands, picture, GetParam()).failed());
        Pair band = pair(picture.width, bands.band_rows, 0);
        for (int end = picture.height; end > 0; end -= bands.band_rows) {
            const int top = std::max(0, end - bands.band_rows);
            draw_picture_window(bitmap_pixel_rows(band.raster.get()), picture, glyphs, 0, top);
            library_picture_window(band.library.get(), picture, fonts, 0, top);
            ASSERT_TRUE(same_bytes(band.raster.get(), band.library.get()))
                << "in the band of rows from " << top;
            ++tally.bands;
        }
    }

    // Propositions 0 .. count - 1 of the seeded set, in the archive's fonts, every third one in
    // the test fonts as well.
    void check_propositions(int count, size_t most_windows)
    {
        Tally tally;
        for (int index = 0; index < count; ++index) {
            const Proposition p = seeded_proposition(index);
            SCOPED_TRACE("proposition " + std::to_string(index) + ", " + p.kind + ": '" +
                         p.text + "'");
            check_picture(p.text, archive_fonts(), archive_glyphs(), most_windows, tally);
            if (index % 3 == 0)
                check_picture(p.text, test_fonts(), test_glyphs(), most_windows, tally);
            if (HasFatalFailure())
                return;
        }
        RecordProperty("windows", static_cast<int>(tally.windows));
        RecordProperty("bands", static_cast<int>(tally.bands));
        printf("%d propositions at %d bits: %ld windows and %ld bands byte for byte\n", count,
               GetParam(), tally.windows, tally.bands);
    }
};

// The suite's share of the set; the large pictures through a coarser grid, of odd steps too.
TEST_P(PicturesAgainstLibrary, WindowsAndBandsOfSeveralHundredPropositions)
{
    check_propositions(SUITE_PROPOSITIONS, SUITE_MOST_WINDOWS);
}

// The whole set, every picture through the full grid: run on demand with
// --gtest_also_run_disabled_tests (it takes long).
TEST_P(PicturesAgainstLibrary, DISABLED_WindowsAndBandsOfTheWholeSet)
{
    check_propositions(FULL_PROPOSITIONS, 0);
}

INSTANTIATE_AT_BOTH_DEPTHS(RasterAgainstLibrary);
INSTANTIATE_AT_BOTH_DEPTHS(PicturesAgainstLibrary);

} // namespace
