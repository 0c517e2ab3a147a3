// The drawing tests' set-up: headless library, both depths, grid fonts, trees, the picture by hand.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "model/parser.h"
#include "model/syntax_tree.h"
#include "picture/picture.h"
#include "raster/raster.h"
#include "resources/font_glyphs.h"
#include "tests/case_names.h"
#include "tests/library_picture.h"

struct BitmapDeleter {
    void operator()(BITMAP *bmp) const { destroy_bitmap(bmp); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

// A bitmap at the current colour depth, filled with one colour.
inline Bitmap make_bitmap(int w, int h, int colour)
{
    Bitmap bmp(create_bitmap(w, h));
    if (bmp)
        clear_to_color(bmp.get(), colour);
    return bmp;
}

inline Bitmap copy_bitmap(BITMAP *source)
{
    Bitmap copy(create_bitmap(source->w, source->h));
    blit(source, copy.get(), 0, 0, 0, 0, source->w, source->h);
    return copy;
}

inline std::string describe_pixel(int value)
{
    return "(" + std::to_string(getr(value)) + ", " + std::to_string(getg(value)) + ", " +
           std::to_string(getb(value)) + ")";
}

// Pixel for pixel equality; names the first difference and how many pixels differ.
inline ::testing::AssertionResult same_pixels(BITMAP *actual, BITMAP *expected)
{
    if (actual->w != expected->w || actual->h != expected->h)
        return ::testing::AssertionFailure()
               << "size " << actual->w << "x" << actual->h << ", expected " << expected->w << "x"
               << expected->h;
    long differing = 0;
    std::string first;
    for (int y = 0; y < actual->h; ++y) {
        for (int x = 0; x < actual->w; ++x) {
            const int a = getpixel(actual, x, y);
            const int e = getpixel(expected, x, y);
            if (a == e)
                continue;
            if (differing == 0)
                first = "at (" + std::to_string(x) + ", " + std::to_string(y) + ") " +
                        describe_pixel(a) + ", expected " + describe_pixel(e);
            ++differing;
        }
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, first " << first;
}

// Every pixel of the inclusive rectangle has the colour.
inline ::testing::AssertionResult area_is(BITMAP *bmp, int x1, int y1, int x2, int y2, int colour)
{
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (getpixel(bmp, x, y) != colour)
                return ::testing::AssertionFailure()
                       << "at (" << x << ", " << y << ") " << describe_pixel(getpixel(bmp, x, y))
                       << ", expected " << describe_pixel(colour);
    return ::testing::AssertionSuccess();
}

struct Extent {
    int left = 0, top = 0, right = -1, bottom = -1; // empty while right < left
    bool operator==(const Extent &o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

inline std::ostream &operator<<(std::ostream &os, const Extent &e)
{
    return os << "(" << e.left << ", " << e.top << ")-(" << e.right << ", " << e.bottom << ")";
}

// The smallest rectangle within the given one that holds every pixel of the colour.
inline Extent extent_of(BITMAP *bmp, int colour, int x1, int y1, int x2, int y2)
{
    Extent e;
    bool found = false;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (getpixel(bmp, x, y) != colour)
                continue;
            if (!found) {
                e = {x, y, x, y};
                found = true;
            }
            e.left = x < e.left ? x : e.left;
            e.right = x > e.right ? x : e.right;
            e.top = y < e.top ? y : e.top;
            e.bottom = y > e.bottom ? y : e.bottom;
        }
    }
    return e;
}

// ---- Test fonts ------------------------------------------------------------------------------

enum { GRID_FIRST_CODE = 0x20, GRID_LAST_CODE = 0xFF, GRID_BORDER = 255, GRID_INK = 1 };

typedef int (*GlyphWidth)(int code);
typedef bool (*GlyphInk)(int code, int column, int row);

// A mono font of the codes 0x20..0xFF, grabbed from an 8-bit grid of glyph boxes (colour 0
// transparent, 1 ink, 255 between the boxes), every glyph `height` rows high.
inline FONT *make_grid_font(int height, GlyphWidth glyph_width, GlyphInk ink)
{
    int grid_width = 1;
    for (int c = GRID_FIRST_CODE; c <= GRID_LAST_CODE; ++c)
        grid_width += glyph_width(c) + 1;
    BITMAP *grid = create_bitmap_ex(8, grid_width, height + 2);
    clear_to_color(grid, GRID_BORDER);
    int left = 1;
    for (int c = GRID_FIRST_CODE; c <= GRID_LAST_CODE; ++c) {
        const int w = glyph_width(c);
        rectfill(grid, left, 1, left + w - 1, height, 0);
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < w; ++column)
                if (ink(c, column, row))
                    putpixel(grid, left + column, 1 + row, GRID_INK);
        left += w + 1;
    }
    FONT *f = grab_font_from_bitmap(grid);
    destroy_bitmap(grid);
    return f;
}

// Glyphs of varied widths, none 8 pixels wide like the built-in font, each with its own pattern
// and always inked in its top-left pixel, so that a glyph drawn from the wrong font, or shifted,
// shows.
inline int symbol_glyph_width(int code)
{
    const int w = 4 + code % 7;
    return w == 8 ? 9 : w;
}

inline bool symbol_glyph_ink(int code, int column, int row)
{
    return (column == 0 && row == 0) || (code + column * 3 + row * 5) % 4 == 0;
}

inline int solid_glyph_width(int)
{
    return 5;
}

inline bool solid_glyph_ink(int, int, int)
{
    return true;
}

// A font whose glyphs are solid blocks 5 pixels wide: a label drawn in it is one rectangle.
inline FONT *solid_font(int height)
{
    return make_grid_font(height, solid_glyph_width, solid_glyph_ink);
}

// ---- The library and the tree ----------------------------------------------------------------

inline FONT *builtin_font()
{
    static FONT *const first = font; // the library's own font, before any test replaces it
    return first;
}

inline FONT *test_symbol_font()
{
    static FONT *const f = make_grid_font(10, symbol_glyph_width, symbol_glyph_ink);
    return f;
}

// The built-in font as the GUI font and the grid font as the symbol font.
inline const LibraryFonts &test_fonts()
{
    static const LibraryFonts fonts = {builtin_font(), test_symbol_font()};
    return fonts;
}

// The two fonts of a LibraryFonts as the raster's glyphs, held for the process.
struct ConvertedGlyphs {
    GlyphFontData text;
    GlyphFontData symbols;
    PictureGlyphs glyphs;
};

inline void convert_glyphs(const LibraryFonts &fonts, ConvertedGlyphs &converted)
{
    const bool mono = convert_font_glyphs(fonts.text, converted.text) == 0 &&
                      convert_font_glyphs(fonts.symbols, converted.symbols) == 0;
    EXPECT_TRUE(mono) << "a font is not mono";
    converted.glyphs = {glyph_font_of(converted.text), glyph_font_of(converted.symbols)};
}

// The test fonts as the raster's glyphs.
inline const PictureGlyphs &test_glyphs()
{
    static ConvertedGlyphs *converted = nullptr;
    if (converted == nullptr) {
        converted = new ConvertedGlyphs;
        convert_glyphs(test_fonts(), *converted);
    }
    return converted->glyphs;
}

// The raster's window of picture at (left, top), drawn into bmp's own rows.
inline void draw_window_into(BITMAP *bmp, const TreePicture &picture, const PictureGlyphs &glyphs,
                             int left, int top)
{
    draw_picture_window(bitmap_pixel_rows(bmp), picture, glyphs, left, top);
}

inline void start_headless_library()
{
    static bool started = false;
    if (started)
        return;
    // Before anything touches text: with UTF-8 the bytes 0xD8..0xDA would not address the
    // symbol font's glyphs.
    set_uformat(U_ASCII);
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    builtin_font();
    started = true;
}

// Every pixel test runs at both colour depths of the program.
class DrawTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        start_headless_library();
        set_color_depth(GetParam());
    }

    void TearDown() override { release_tree(tree); }

    // Fills the tree by hand. The table stays the test's: node_capacity 0 keeps the tree from
    // ever freeing it.
    void load_tree(std::initializer_list<TreeNode> nodes, std::initializer_list<const char *> atoms,
                   int max_x, int max_y)
    {
        release_tree(tree);
        hand_nodes_.assign(nodes);
        tree.nodes = hand_nodes_.data();
        tree.node_capacity = 0;
        tree.node_count = static_cast<int>(hand_nodes_.size());
        tree.atom_count = 0;
        for (const char *name : atoms)
            std::strcpy(tree.atoms[tree.atom_count++], name);
        tree.max_x = max_x;
        tree.max_y = max_y;
    }

    // Fills the tree the program's way, from a proposition text; a refusal's kind and position
    // go into the failure report.
    ::testing::AssertionResult validate(const char *text)
    {
        Refusal refusal;
        if (validate_proposition(text, tree, &refusal) == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "'" << text << "' refused, kind " << refusal.kind
                                             << " at position " << refusal.position;
    }

    // The picture of the tree, laid out in the test fonts; fails the test when it cannot be.
    TreePicture picture_of_tree() const
    {
        TreePicture picture;
        EXPECT_FALSE(make_tree_picture(tree, glyph_text_measure(test_glyphs()), picture).failed());
        return picture;
    }

    SyntaxTree tree{};

private:
    std::vector<TreeNode> hand_nodes_;
};

// ---- Expected texts, drawn by hand from the two fonts --------------------------------------

// One token of an expected text: plain GUI-font text, or one glyph of the symbol font.
struct Token {
    std::string text;
    int glyph; // the symbol-font code, 0 for plain text
};

inline Token plain(const char *text)
{
    return {text, 0};
}

const Token AND_GLYPH = {"", 0xD9};
const Token OR_GLYPH = {"", 0xDA};
const Token NOT_GLYPH = {"", 0xD8};
const Token ALPHA_GLYPH = {"", 0x61};
const Token BETA_GLYPH = {"", 0x62};
const Token GAMMA_GLYPH = {"", 0x67};
const Token DELTA_GLYPH = {"", 0x64};

// A glyph's width counts the 2 pixels left of it.
inline int token_width(const Token &t)
{
    if (t.glyph == 0)
        return text_length(builtin_font(), t.text.c_str());
    const char g[2] = {static_cast<char>(t.glyph), '\0'};
    return text_length(test_symbol_font(), g) + 2;
}

// Draws the tokens in colour 0 one after another from x, each glyph 2 pixels right of the
// running x; returns the x after them.
inline int draw_by_hand(BITMAP *bmp, int x, int y, const std::vector<Token> &tokens)
{
    for (const Token &t : tokens) {
        if (t.glyph == 0) {
            textout_ex(bmp, builtin_font(), t.text.c_str(), x, y, 0, -1);
        } else {
            const char g[2] = {static_cast<char>(t.glyph), '\0'};
            textout_ex(bmp, test_symbol_font(), g, x + 2, y, 0, -1);
        }
        x += token_width(t);
    }
    return x;
}

// ---- The whole picture, by hand --------------------------------------------------------------

// A name or connective as the picture shows it: the Greek names and the connectives, in any
// case, as their symbol glyphs; everything else as plain text.
inline Token token_of(const char *text)
{
    static const struct {
        const char *text;
        int glyph;
    } glyphs[] = {{"alfa", 0x61}, {"alpha", 0x61}, {"beta", 0x62}, {"gamma", 0x67}, {"gama", 0x67},
                  {"delta", 0x64}, {"&", 0xD9},    {"|", 0xDA},    {"!", 0xD8}};
    for (const auto &g : glyphs) {
        if (strcasecmp(text, g.text) == 0)
            return {"", g.glyph};
    }
    return plain(text);
}

inline const char *connective_character(int code)
{
    return code == OP_AND ? "&" : code == OP_OR ? "|" : code == OP_NOT ? "!" : "";
}

// The fully parenthesised formula of node index reached from parent, following only the links
// that point forward.
inline void formula_by_hand(const SyntaxTree &tree, int index, int parent,
                            std::vector<Token> &out)
{
    if (index <= parent || index < 0 || index >= tree.node_count)
        return;
    const TreeNode &node = tree.nodes[index];
    if (node.code == 0 || (node.code <= 128 && node.code > tree.atom_count))
        return;
    if (node.code <= 128) {
        out.push_back(token_of(tree.atoms[node.code - 1]));
        return;
    }
    out.push_back(plain("("));
    formula_by_hand(tree, node.left, index, out);
    out.push_back(token_of(connective_character(node.code)));
    formula_by_hand(tree, node.right, index, out);
    out.push_back(plain(")"));
}

// The picture of tree drawn whole into one bitmap at the current depth: the size rule, white
// paper, the rule on row 30, "Vyrok: " and the formula at (10, 5), and per node its 60 x 30 box,
// the lines to the children it links forward to and its label centred on x + 50.
inline Bitmap picture_by_hand(const SyntaxTree &tree)
{
    const int width = std::max(tree.max_x + 100, 675);
    const int height = std::max(tree.max_y + 100, 600);
    Bitmap bmp = make_bitmap(width, height, makecol(255, 255, 255));
    hline(bmp.get(), 0, 30, width - 1, 0);
    std::vector<Token> header = {plain("Vyrok: ")};
    formula_by_hand(tree, 0, -1, header);
    draw_by_hand(bmp.get(), 10, 5, header);
    for (int i = 0; i < tree.node_count; ++i) {
        const TreeNode &n = tree.nodes[i];
        rect(bmp.get(), n.x + 20, n.y + 50, n.x + 79, n.y + 79, 0);
        for (int child : {static_cast<int>(n.left), static_cast<int>(n.right)}) {
            if (child > i && child < tree.node_count) {
                const TreeNode &c = tree.nodes[child];
                line(bmp.get(), n.x + 50, n.y + 80, c.x + 50, c.y + 50, 0);
            }
        }
        const char *label = nullptr;
        if (n.code > 128)
            label = connective_character(n.code);
        else if (n.code != 0 && n.code <= tree.atom_count)
            label = tree.atoms[n.code - 1];
        if (label != nullptr) {
            const Token t = token_of(label);
            draw_by_hand(bmp.get(), n.x + 50 - token_width(t) / 2, n.y + 56, {t});
        }
    }
    return bmp;
}

// The whole picture drawn by the raster renderer into one bitmap at the current depth.
inline Bitmap rendered_whole(const TreePicture &picture)
{
    Bitmap bmp(create_bitmap(picture.width, picture.height));
    draw_window_into(bmp.get(), picture, test_glyphs(), 0, 0);
    return bmp;
}

#define INSTANTIATE_AT_BOTH_DEPTHS(Suite)                                                          \
    INSTANTIATE_TEST_SUITE_P(Depths, Suite, ::testing::Values(16, 24), depth_name)
