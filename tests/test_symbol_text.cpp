// Tests of the tree picture's text: which tokens become symbol-font glyphs, where a glyph sits,
// the widths measured and drawn, and the header and formula texts compared with the same
// tokens drawn by hand from the two fonts.
#include "draw/symbol_text.h"

#include <string>
#include <vector>

#include "tests/draw_fixture.h"

namespace {

class SymbolTextTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        canvas_ = make_bitmap(400, 40, white());
        expected_ = make_bitmap(400, 40, white());
    }

    int white() const { return makecol(255, 255, 255); }
    BITMAP *canvas() const { return canvas_.get(); }
    BITMAP *expected() const { return expected_.get(); }

private:
    Bitmap canvas_;
    Bitmap expected_;
};

struct TokenCase {
    const char *token;
    int glyph; // 0: drawn as plain text
};

TEST_P(SymbolTextTest, TokensAreSubstitutedWholeAndIgnoringCase)
{
    const TokenCase cases[] = {
        {"alfa", 0x61},    {"alpha", 0x61},     {"beta", 0x62},  {"gamma", 0x67},
        {"gama", 0x67},    {"delta", 0x64},     {"&", 0xD9},     {"|", 0xDA},
        {"!", 0xD8},       {"ALFA", 0x61},      {"Alpha", 0x61}, {"GAMA", 0x67},
        {"Delta", 0x64},   {"bEtA", 0x62},      {"alfa1", 0},    {"alfa_beta", 0},
        {"alf", 0},        {"Epsilon", 0},      {"alphaa", 0},   {"&&", 0},
        {" beta", 0},      {"(", 0},            {"a", 0},        {"Vyrok: ", 0},
    };
    for (const TokenCase &c : cases) {
        SCOPED_TRACE(std::string("token '") + c.token + "'");
        clear_to_color(canvas(), white());
        clear_to_color(expected(), white());
        const Token as_expected = c.glyph != 0 ? Token{"", c.glyph} : plain(c.token);
        const int expected_width = draw_by_hand(expected(), 3, 4, {as_expected}) - 3;

        EXPECT_EQ(draw_token(canvas(), 3, 4, c.token, 0, -1, 0), expected_width);
        EXPECT_TRUE(area_is(canvas(), 0, 0, 399, 39, white())) << "measuring drew something";
        EXPECT_EQ(draw_token(canvas(), 3, 4, c.token, 0, -1, 1), expected_width);
        EXPECT_TRUE(same_pixels(canvas(), expected()));
    }
}

TEST_P(SymbolTextTest, GlyphSitsTwoPixelsRightOfXInsideItsWidth)
{
    const char g[2] = {static_cast<char>(0xD9), '\0'};
    const int glyph_width = text_length(test_symbol_font(), g);
    EXPECT_EQ(draw_token(canvas(), 20, 4, "&", 0, -1, 1), glyph_width + 2);
    // The test glyphs are inked in their top-left pixel.
    EXPECT_EQ(getpixel(canvas(), 22, 4), 0);
    EXPECT_TRUE(area_is(canvas(), 0, 0, 21, 39, white()));
    EXPECT_TRUE(area_is(canvas(), 22 + glyph_width, 0, 399, 39, white()));
}

TEST_P(SymbolTextTest, TokenIsDrawnInTheGivenColours)
{
    const int red = makecol(255, 0, 0);
    const int green = makecol(0, 255, 0);
    const int glyph_width = draw_token(canvas(), 0, 0, "beta", red, green, 1) - 2;
    const int text_width = draw_token(canvas(), 100, 0, "b", red, green, 1);
    // Each token's cell is painted in the two colours (the test glyphs are inked up to their
    // edges), and the 2 pixels before a glyph are not painted.
    const Extent glyph_cell = {2, 0, 1 + glyph_width, text_height(test_symbol_font()) - 1};
    const Extent text_cell = {100, 0, 99 + text_width, text_height(builtin_font()) - 1};
    EXPECT_EQ(extent_of(canvas(), red, 0, 0, 99, 39), glyph_cell);
    EXPECT_EQ(extent_of(canvas(), green, 0, 0, 99, 39), glyph_cell);
    EXPECT_EQ(extent_of(canvas(), green, 100, 0, 399, 39), text_cell);
    const Extent text_ink = extent_of(canvas(), red, 100, 0, 399, 39);
    EXPECT_TRUE(text_ink.left >= 100 && text_ink.right <= text_cell.right &&
                text_ink.bottom <= text_cell.bottom)
        << text_ink;
}

struct FormulaCase {
    const char *proposition;
    std::vector<Token> formula;
};

TEST_P(SymbolTextTest, HeaderShowsTheFullyParenthesisedFormula)
{
    const FormulaCase cases[] = {
        {"a & (b | !c)",
         {plain("("), plain("a"), AND_GLYPH, plain("("), plain("b"), OR_GLYPH, plain("("),
          NOT_GLYPH, plain("c"), plain(")"), plain(")"), plain(")")}},
        {"alfa|Beta", {plain("("), ALPHA_GLYPH, OR_GLYPH, BETA_GLYPH, plain(")")}},
        {"!a", {plain("("), NOT_GLYPH, plain("a"), plain(")")}},
        {"a", {plain("a")}},
        {"a|b&c",
         {plain("("), plain("("), plain("a"), OR_GLYPH, plain("b"), plain(")"), AND_GLYPH,
          plain("c"), plain(")")}},
        {"a b", {plain("a_b")}},
        {"gama & Delta & gamma",
         {plain("("), GAMMA_GLYPH, AND_GLYPH, plain("("), DELTA_GLYPH, AND_GLYPH, GAMMA_GLYPH,
          plain(")"), plain(")")}},
        {"alfa1 | alf", {plain("("), plain("alfa1"), OR_GLYPH, plain("alf"), plain(")")}},
    };
    for (const FormulaCase &c : cases) {
        SCOPED_TRACE(std::string("proposition '") + c.proposition + "'");
        ASSERT_TRUE(validate(c.proposition));
        clear_to_color(canvas(), white());
        clear_to_color(expected(), white());
        std::vector<Token> header = {plain("Vyrok: ")};
        header.insert(header.end(), c.formula.begin(), c.formula.end());
        const int end = draw_by_hand(expected(), 10, 5, header);

        EXPECT_EQ(draw_header(canvas(), 10, 5), end);
        EXPECT_TRUE(same_pixels(canvas(), expected()));
    }
}

TEST_P(SymbolTextTest, EmptyTreeHeaderIsTheHeaderTextAlone)
{
    const int end = draw_by_hand(expected(), 10, 5, {plain("Vyrok: ")});
    EXPECT_EQ(draw_header(canvas(), 10, 5), end);
    EXPECT_TRUE(same_pixels(canvas(), expected()));
    EXPECT_EQ(draw_formula(canvas(), 0, -1, 10, 5), 10);
}

// 0 AND (1, 2); 2 OR whose left link points back to node 1 and whose right is node 3; node 4
// names an atom beyond atom_count, whose entry still holds an old name; node 5 is an empty slot.
TEST_P(SymbolTextTest, FormulaFollowsOnlyLinksThatPointForward)
{
    load_tree({{OP_AND, -1, 1, 2, 50, 0},
               {1, 0, 0, 0, 0, 80},
               {OP_OR, 0, 1, 3, 100, 80},
               {2, 2, 0, 0, 100, 160},
               {3, 0, 0, 0, 0, 0},
               {0, 0, 0, 0, 0, 0}},
              {"a", "b"}, 100, 160);
    std::strcpy(SyntaxTree.atoms[2], "stale"); // a name left over from an earlier tree
    const int end = draw_by_hand(expected(), 10, 5,
                                 {plain("("), plain("a"), AND_GLYPH, plain("("), OR_GLYPH,
                                  plain("b"), plain(")"), plain(")")});
    EXPECT_EQ(draw_formula(canvas(), 0, -1, 10, 5), end);
    EXPECT_TRUE(same_pixels(canvas(), expected()));

    struct Refused {
        int index, parent;
    };
    const Refused refused[] = {{0, 0}, {2, 3}, {-1, -2}, {6, -1}, {4, -1}, {5, -1}};
    clear_to_color(canvas(), white());
    for (const Refused &r : refused)
        EXPECT_EQ(draw_formula(canvas(), r.index, r.parent, 30, 5), 30)
            << "node " << r.index << " from " << r.parent;
    EXPECT_TRUE(area_is(canvas(), 0, 0, 399, 39, white()));
}

TEST_P(SymbolTextTest, NodeLabelIsTheConnectiveGlyphOrTheAtomName)
{
    load_tree({{OP_NOT, -1, 0, 1, 0, 0},
               {1, 0, 0, 0, 0, 80},
               {OP_AND, -1, 0, 0, 0, 0},
               {OP_OR, -1, 0, 0, 0, 0},
               {2, -1, 0, 0, 0, 0},
               {3, -1, 0, 0, 0, 0},
               {0, -1, 0, 0, 0, 0}},
              {"delta", "a_b"}, 0, 80);
    std::strcpy(SyntaxTree.atoms[2], "stale"); // a name left over from an earlier tree
    struct LabelCase {
        int index;
        std::vector<Token> label; // empty: nothing to show
    };
    const LabelCase cases[] = {
        {0, {NOT_GLYPH}}, {1, {DELTA_GLYPH}}, {2, {AND_GLYPH}}, {3, {OR_GLYPH}},
        {4, {plain("a_b")}}, {5, {}}, {6, {}}, {7, {}}, {-1, {}},
    };
    for (const LabelCase &c : cases) {
        SCOPED_TRACE("node " + std::to_string(c.index));
        clear_to_color(canvas(), white());
        clear_to_color(expected(), white());
        const int width = draw_by_hand(expected(), 40, 6, c.label) - 40;

        EXPECT_EQ(draw_node_label(canvas(), 0, 0, c.index, 0), width);
        EXPECT_TRUE(area_is(canvas(), 0, 0, 399, 39, white())) << "measuring drew something";
        EXPECT_EQ(draw_node_label(canvas(), 40, 6, c.index, 1), width);
        EXPECT_TRUE(same_pixels(canvas(), expected()));
    }
}

INSTANTIATE_AT_BOTH_DEPTHS(SymbolTextTest);

} // namespace
