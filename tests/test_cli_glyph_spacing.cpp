// vorn-render's BMP read back: the header's glyph spacing, and boxes and lines left whole.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/embedded_fonts.h"
#include "picture/picture.h"
#include "raster/raster.h"
#include "model/parser.h"
#include "resources/font_glyphs.h"
#include "tests/test_cli_process.h"

namespace {

enum {
    WIDEST_GAP = 4, // blank columns between neighbouring characters of the header, at most
};

struct BitmapDeleter {
    void operator()(BITMAP *bmp) const { destroy_bitmap(bmp); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

class WrittenPicture : public InScratchFolder<> {
protected:
    void SetUp() override
    {
        // The library reads the pictures back.
        static bool started = false;
        if (!started) {
            set_uformat(U_ASCII);
            ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
            started = true;
        }
        InScratchFolder::SetUp();
    }
    void TearDown() override
    {
        release_tree(tree);
        InScratchFolder::TearDown();
    }

    // The picture vorn-render writes for text, read back at 24 bits.
    Bitmap written_picture(const char *text)
    {
        const std::string path = dir_ + "/picture.bmp";
        const CliRun r = run_cli({"--depth", "24", "-o", path, text}, dir_);
        EXPECT_EQ(r.status, 0) << r.err;
        set_color_depth(24);
        return Bitmap(load_bmp(path.c_str(), nullptr));
    }

    // The geometry of text's picture in vorn-render's own fonts.
    // tree then holds text's tree.
    ::testing::AssertionResult geometry_of(const char *text, TreePicture &picture)
    {
        if (validate_proposition(text, tree, nullptr) != 0)
            return ::testing::AssertionFailure() << "'" << text << "' refused";
        if (make_tree_picture(tree, glyph_text_measure(embedded_), picture).failed())
            return ::testing::AssertionFailure() << "no picture of '" << text << "'";
        return ::testing::AssertionSuccess();
    }

    SyntaxTree tree{};
    const PictureGlyphs embedded_ = embedded_picture_glyphs();
};

bool ink(BITMAP *bmp, int x, int y)
{
    return getpixel(bmp, x, y) != makecol(255, 255, 255);
}

struct InkRun {
    int first;
    int last;
};

// The runs of columns from x on that hold ink in any of rows top .. bottom.
std::vector<InkRun> ink_runs(BITMAP *bmp, int x, int top, int bottom)
{
    std::vector<InkRun> runs;
    for (; x < bmp->w; ++x) {
        bool inked = false;
        for (int y = top; y <= bottom && !inked; ++y)
            inked = ink(bmp, x, y);
        if (!inked)
            continue;
        if (!runs.empty() && runs.back().last == x - 1)
            runs.back().last = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

// The characters of the header that leave ink: one per symbol glyph, one per non-blank byte of
// a plain token.
int inked_characters(const TreePicture &picture)
{
    int n = 0;
    for (const PictureText &t : picture.header)
        for (const char *c = t.text; *c != '\0'; ++c)
            n += *c != ' ';
    return n;
}

// The header's characters stand apart by at most WIDEST_GAP blank columns, wherever a symbol
// glyph meets plain text or another glyph; only the space after "Vyrok:" is wider. Every
// character is its own run of ink, so that no two touch and no gap goes unmeasured.
TEST_F(WrittenPicture, HeaderCharactersStandAtMostFourBlankColumnsApart)
{
    for (const char *text : {"alfa & (beta | !gama) | delta & !(x1|y2)",
                             "!!a1 | Alpha & b_2 | !(DELTA & W1) & gamma"}) {
        SCOPED_TRACE(text);
        TreePicture picture;
        ASSERT_TRUE(geometry_of(text, picture));
        const Bitmap bmp = written_picture(text);
        ASSERT_TRUE(bmp);
        const PictureText &title = picture.header[0];
        const std::vector<InkRun> runs =
            ink_runs(bmp.get(), HEADER_X, HEADER_Y, HEADER_Y + title.h - 1);
        ASSERT_EQ(static_cast<int>(runs.size()), inked_characters(picture));
        const int formula_x = title.x + title.w;
        std::string gaps;
        int widest = 0;
        for (size_t i = 1; i < runs.size(); ++i) {
            const int gap = runs[i].first - runs[i - 1].last - 1;
            gaps += " " + std::to_string(gap);
            if (runs[i - 1].last < formula_x && formula_x <= runs[i].first)
                continue;
            widest = gap > widest ? gap : widest;
        }
        EXPECT_LE(widest, WIDEST_GAP) << "gaps from the left:" << gaps;
    }
}

bool same_boxes_and_lines(const TreePicture &a, const TreePicture &b)
{
    if (a.boxes.size() != b.boxes.size() || a.lines.size() != b.lines.size())
        return false;
    for (size_t i = 0; i < a.boxes.size(); ++i) {
        const PictureRect &p = a.boxes[i], &q = b.boxes[i];
        if (p.left != q.left || p.top != q.top || p.right != q.right || p.bottom != q.bottom)
            return false;
    }
    for (size_t i = 0; i < a.lines.size(); ++i) {
        const PictureLine &p = a.lines[i], &q = b.lines[i];
        if (p.x1 != q.x1 || p.y1 != q.y1 || p.x2 != q.x2 || p.y2 != q.y2)
            return false;
    }
    return true;
}

// The boxes and lines owe nothing to the fonts: laid out in the library's own 8-pixel font
// they are the same. Drawn without its text, the geometry gives the rule, the boxes and the
// lines; the written picture holds all of their pixels, and outside the boxes of the text
// tokens nothing else: the glyphs leave their ink only within their tokens' boxes.
TEST_F(WrittenPicture, BoxesAndLinesAreTheGeometrysAndTextStaysInItsTokensBoxes)
{
    for (const char *text : {"alfa & (beta | !gama) | delta & !(x1|y2)", "a & (b | !c)",
                             "alfa|Beta & !gama | delta",
                             "(a|b)&(c|d)&(e|f)&(g|h)&long_name_here"}) {
        SCOPED_TRACE(text);
        TreePicture picture;
        ASSERT_TRUE(geometry_of(text, picture));
        TreePicture in_builtin_font;
        GlyphFontData builtin;
        ASSERT_EQ(convert_font_glyphs(font, builtin), 0);
        const PictureGlyphs builtin_glyphs{glyph_font_of(builtin), glyph_font_of(builtin)};
        ASSERT_FALSE(
            make_tree_picture(tree, glyph_text_measure(builtin_glyphs), in_builtin_font).failed());
        EXPECT_TRUE(same_boxes_and_lines(picture, in_builtin_font));
        const Bitmap written = written_picture(text);
        ASSERT_TRUE(written);
        ASSERT_EQ(written->w, picture.width);
        ASSERT_EQ(written->h, picture.height);

        TreePicture untexted = picture;
        untexted.header.clear();
        untexted.labels.clear();
        const Bitmap lines(create_bitmap_ex(24, picture.width, picture.height));
        draw_picture_window(bitmap_pixel_rows(lines.get()), untexted, embedded_, 0, 0);
        std::vector<char> in_text(static_cast<size_t>(picture.width) * picture.height, 0);
        for (const auto *texts : {&picture.header, &picture.labels})
            for (const PictureText &t : *texts)
                for (int y = std::max(t.y, 0); y < std::min(t.y + t.h, picture.height); ++y)
                    for (int x = std::max(t.x, 0); x < std::min(t.x + t.w, picture.width); ++x)
                        in_text[static_cast<size_t>(y) * picture.width + x] = 1;

        long lost = 0, stray = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const bool drawn = ink(lines.get(), x, y), seen = ink(written.get(), x, y);
                lost += drawn && !seen;
                stray += !drawn && seen && !in_text[static_cast<size_t>(y) * picture.width + x];
            }
        }
        EXPECT_EQ(lost, 0) << "pixels of the rule, boxes and lines missing";
        EXPECT_EQ(stray, 0) << "ink outside the rule, boxes, lines and text tokens";
    }
}

} // namespace
