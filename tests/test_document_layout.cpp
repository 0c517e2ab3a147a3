// The documents' own layout: DejaVu Sans measured as HarfBuzz shapes it, boxes as wide as their
// labels, rows kept apart, parents over their children, the fitted page, the wrapped header.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "model/parser.h"
#include "picture/document_font.h"
#include "picture/picture.h"

namespace {

// ---- The font --------------------------------------------------------------------------------

// A text shaped as the cairo writers shape it, straight from the font file that they set their
// text in (VORN_DOCUMENT_FONT): its advance and ink in pixels at 12 pixels an em, from pen 0 on
// the baseline, y downwards.
class Shaper {
public:
    Shaper()
    {
        FT_Init_FreeType(&library_);
        if (FT_New_Face(library_, VORN_DOCUMENT_FONT, 0, &face_) != 0)
            return;
        hb_face_t *face = hb_ft_face_create_referenced(face_);
        font_ = hb_font_create(face);
        hb_face_destroy(face);
        hb_font_set_scale(font_, 12 * 1024, 12 * 1024);
        buffer_ = hb_buffer_create();
    }
    ~Shaper()
    {
        hb_buffer_destroy(buffer_);
        hb_font_destroy(font_);
        if (face_ != nullptr)
            FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    bool ready() const { return font_ != nullptr; }

    TextExtent extent(const std::string &text)
    {
        hb_buffer_clear_contents(buffer_);
        hb_buffer_add_utf8(buffer_, text.c_str(), -1, 0, -1);
        hb_buffer_guess_segment_properties(buffer_);
        hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
        hb_shape(font_, buffer_, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buffer_, &count);
        double pen = 0, left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (unsigned i = 0; i < count; ++i) {
            hb_glyph_extents_t ink;
            hb_font_get_glyph_extents(font_, info[i].codepoint, &ink);
            if (ink.width > 0) {
                const double x = (pen + pos[i].x_offset) / 1024.0;
                left = std::min(left, x + ink.x_bearing / 1024.0);
                right = std::max(right, x + (ink.x_bearing + ink.width) / 1024.0);
                top = std::min(top, -ink.y_bearing / 1024.0);
                bottom = std::max(bottom, -(ink.y_bearing + ink.height) / 1024.0);
            }
            pen += pos[i].x_advance;
        }
        return {pen / 1024.0, left, right, top, bottom};
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    hb_font_t *font_ = nullptr;
    hb_buffer_t *buffer_ = nullptr;
};

struct Random {
    unsigned long state;
    unsigned below(unsigned n)
    {
        state = state * 6364136223846793005ul + 1442695040888963407ul;
        return static_cast<unsigned>((state >> 33) % n);
    }
};

const char NAME_CHARACTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
const char *const SYMBOLS[] = {"(", ")", "\xE2\x88\xA7", "\xE2\x88\xA8", "\xC2\xAC",
                               "\xCE\xB1", "\xCE\xB2", "\xCE\xB3", "\xCE\xB4"};

std::string random_name(Random &r, unsigned length)
{
    std::string name;
    for (unsigned i = 0; i < length; ++i)
        name += NAME_CHARACTERS[r.below(sizeof NAME_CHARACTERS - 1)];
    return name;
}

// Every label and header the pictures hold is measured as the cairo writers shape it: names
// (ligatures of f, kerned pairs among them), symbols alone, and headers that mix them all.
TEST(DocumentFont, MeasuresEveryTextAsHarfBuzzShapesIt)
{
    Shaper shaper;
    ASSERT_TRUE(shaper.ready()) << VORN_DOCUMENT_FONT;
    std::vector<std::string> texts = {"ff", "ffi", "ffl", "fff", "ffff", "fffi", "office",
                                      "AVATAR", "To", "Wave", "LT", "Vyrok: ", "1_2", "__",
                                      "Vyrok: (\xCE\xB1\xE2\x88\xA7(b\xE2\x88\xA8(\xC2\xAC"
                                      "\xCE\xB3)))"};
    Random r{29};
    for (int i = 0; i < 3000; ++i)
        texts.push_back(random_name(r, 1 + r.below(15)));
    for (const char *s : SYMBOLS)
        texts.push_back(s);
    for (int i = 0; i < 500; ++i) {
        std::string header = "Vyrok: ";
        for (unsigned k = r.below(40); k-- > 0;)
            header += r.below(3) == 0 ? random_name(r, 1 + r.below(6))
                                      : SYMBOLS[r.below(sizeof SYMBOLS / sizeof SYMBOLS[0])];
        texts.push_back(header);
    }
    int wrong = 0;
    for (const std::string &text : texts) {
        const TextExtent table = document_text_extent(text.c_str(), 12);
        const TextExtent shaped = shaper.extent(text);
        const bool same = std::fabs(table.advance - shaped.advance) < 1e-9 &&
                          std::fabs(table.left - shaped.left) < 1e-9 &&
                          std::fabs(table.right - shaped.right) < 1e-9 &&
                          std::fabs(table.top - shaped.top) < 1e-9 &&
                          std::fabs(table.bottom - shaped.bottom) < 1e-9;
        if (!same && wrong++ < 10)
            ADD_FAILURE() << "'" << text << "': advance " << table.advance << ", shaped "
                          << shaped.advance << "; ink " << table.left << ".." << table.right
                          << ", shaped " << shaped.left << ".." << shaped.right << "; "
                          << table.top << ".." << table.bottom << ", shaped " << shaped.top
                          << ".." << shaped.bottom;
    }
    EXPECT_EQ(wrong, 0) << "of " << texts.size();
}

// ---- The layout -----------------------------------------------------------------------------

// A random proposition of at most leaves leaves, its names from names(r).
template <typename Names>
std::string random_formula(Random &r, int depth, int &leaves, Names names)
{
    if (depth == 0 || leaves <= 1 || r.below(10) < 3) {
        --leaves;
        return names(r);
    }
    if (r.below(4) == 0)
        return "!(" + random_formula(r, depth - 1, leaves, names) + ")";
    const std::string left = random_formula(r, depth - 1, leaves, names);
    const std::string right = random_formula(r, depth - 1, leaves, names);
    return "(" + left + ")" + (r.below(2) ? "&" : "|") + "(" + right + ")";
}

class DocumentLayout : public ::testing::Test {
protected:
    void TearDown() override { release_tree(tree); }

    ::testing::AssertionResult picture_of(const std::string &text, const DocumentOptions &options,
                                          TreePicture &picture)
    {
        if (validate_proposition(text.c_str(), tree) != 0)
            return ::testing::AssertionFailure() << "'" << text << "' refused";
        if (make_document_picture(tree, options, picture).failed())
            return ::testing::AssertionFailure() << "no picture of '" << text << "'";
        return ::testing::AssertionSuccess();
    }

    SyntaxTree tree{};
};

// Names of at most four characters fit a box of 60 (the widest, m and W, are under 12 pixels):
// the boxes stand where the model puts them, as the screen draws them.
TEST_F(DocumentLayout, WhereEveryLabelFitsTheBoxesAreTheModels)
{
    Random r{1};
    for (int i = 0; i < 300; ++i) {
        int leaves = 1 + static_cast<int>(r.below(12));
        const std::string text = random_formula(r, 6, leaves, [](Random &g) {
            return g.below(5) == 0 ? std::string("mWmW") : random_name(g, 1 + g.below(4));
        });
        SCOPED_TRACE(text);
        TreePicture picture;
        ASSERT_TRUE(picture_of(text, {PAGE_SCREEN, true}, picture));
        ASSERT_EQ(picture.boxes.size(), static_cast<size_t>(tree.node_count));
        for (int k = 0; k < tree.node_count; ++k) {
            const TreeNode &n = tree.nodes[k];
            const PictureRect &b = picture.boxes[static_cast<size_t>(k)];
            EXPECT_EQ(b.left, n.x + 20);
            EXPECT_EQ(b.top, n.y + 50);
            EXPECT_EQ(b.right, n.x + 79);
            EXPECT_EQ(b.bottom, n.y + 79);
        }
        EXPECT_EQ(picture.width, std::max(675, tree.max_x + 100));
        EXPECT_EQ(picture.height, std::max(600, tree.max_y + 100));
    }
}

// A box as wide as its label needs: its label's advance (as HarfBuzz shapes it) and 6 pixels on
// each side, in even pixels, or 60; in every row 40 pixels at least between neighbours; each
// leaf a column (100 pixels) at least past the one before; each parent centred over its
// children as the model centres it, rounding down, a negation straight above its operand.
TEST_F(DocumentLayout, WideLabelsWidenTheirBoxesAndKeepTheirRowsApart)
{
    Shaper shaper;
    ASSERT_TRUE(shaper.ready());
    Random r{2};
    for (int i = 0; i < 300; ++i) {
        int leaves = 1 + static_cast<int>(r.below(10));
        const std::string text = random_formula(
            r, 5, leaves, [](Random &g) { return random_name(g, 1 + g.below(15)); });
        SCOPED_TRACE(text);
        TreePicture picture;
        ASSERT_TRUE(picture_of(text, DEFAULT_DOCUMENT, picture));
        std::map<int, std::vector<PictureRect>> rows;
        std::vector<int> leaf_centres;
        for (const PictureNode &n : picture.nodes) {
            const PictureRect &b = picture.boxes[static_cast<size_t>(n.box)];
            const int width = b.right - b.left + 1;
            const double needed = shaper.extent(n.caption).advance + 12;
            EXPECT_EQ(width % 2, 0);
            EXPECT_GE(width, std::max(60.0, needed)) << n.caption;
            if (width > 60) {
                EXPECT_LT(width, needed + 2) << n.caption;
            }
            EXPECT_EQ(n.centre_x, b.left + width / 2);
            rows[b.top].push_back(b);
            if (n.left < 0 && n.right < 0) {
                leaf_centres.push_back(n.centre_x);
                continue;
            }
            const PictureNode &right = picture.nodes[static_cast<size_t>(n.right)];
            if (n.left < 0) {
                EXPECT_EQ(n.centre_x, right.centre_x);
            } else {
                const PictureNode &left = picture.nodes[static_cast<size_t>(n.left)];
                EXPECT_EQ(n.centre_x, (left.centre_x + right.centre_x) / 2);
            }
        }
        for (size_t k = 1; k < leaf_centres.size(); ++k)
            EXPECT_GE(leaf_centres[k] - leaf_centres[k - 1], 100);
        for (auto &[top, boxes] : rows) {
            std::sort(boxes.begin(), boxes.end(),
                      [](const PictureRect &a, const PictureRect &b) { return a.left < b.left; });
            for (size_t k = 1; k < boxes.size(); ++k)
                EXPECT_GE(boxes[k].left - boxes[k - 1].right - 1, 40) << "row at " << top;
        }
    }
}

// a & mmmmmmmmmmmmmmm: fifteen m (1995 font units each, 175.3 pixels) need a box of 188; the
// second leaf moves right until 40 pixels stand between the two boxes, and the conjunction
// stands halfway.
TEST_F(DocumentLayout, AWideLeafMovesRightOfItsNeighbourAndItsParentHalfway)
{
    TreePicture picture;
    ASSERT_TRUE(picture_of("a & mmmmmmmmmmmmmmm", {PAGE_SCREEN, true}, picture));
    ASSERT_EQ(picture.boxes.size(), 3u);
    const PictureRect expected[] = {{102, 50, 161, 79}, {20, 130, 79, 159}, {120, 130, 307, 159}};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(picture.boxes[k].left, expected[k].left) << k;
        EXPECT_EQ(picture.boxes[k].top, expected[k].top) << k;
        EXPECT_EQ(picture.boxes[k].right, expected[k].right) << k;
        EXPECT_EQ(picture.boxes[k].bottom, expected[k].bottom) << k;
    }
    EXPECT_EQ(picture.lines[1].x1, 132);
    EXPECT_EQ(picture.lines[1].x2, 214);
    EXPECT_EQ(picture.width, 675) << "the screen's paper, larger only with the picture";
}

// The fitted page is the screen's drawing moved, 10 pixels from each edge of its ink: the
// header's, whose ink starts at x 10 and 9.1 pixels above its baseline, and the boxes'; without
// the header the tree alone, from (10, 10), and no rule.
TEST_F(DocumentLayout, TheFittedPageIsTheScreensDrawingMovedToItsMargin)
{
    Random r{3};
    for (int i = 0; i < 100; ++i) {
        int leaves = 1 + static_cast<int>(r.below(8));
        const std::string text = random_formula(
            r, 5, leaves, [](Random &g) { return random_name(g, 1 + g.below(15)); });
        SCOPED_TRACE(text);
        TreePicture screen, fitted, bare;
        ASSERT_TRUE(picture_of(text, {PAGE_SCREEN, true}, screen));
        ASSERT_TRUE(picture_of(text, DEFAULT_DOCUMENT, fitted));
        ASSERT_TRUE(picture_of(text, {PAGE_FITTED, false}, bare));
        int right = 0, bottom = 0;
        for (const PictureRect &b : screen.boxes) {
            right = std::max(right, b.right);
            bottom = std::max(bottom, b.bottom);
        }
        const int below = (static_cast<int>(fitted.header_lines.size()) - 1) * 14;
        for (size_t k = 0; k < screen.boxes.size(); ++k) {
            EXPECT_EQ(fitted.boxes[k].left, screen.boxes[k].left);
            EXPECT_EQ(fitted.boxes[k].top, screen.boxes[k].top + 4 + below);
            EXPECT_EQ(bare.boxes[k].left, screen.boxes[k].left - 10);
            EXPECT_EQ(bare.boxes[k].top, screen.boxes[k].top - 40);
        }
        double header_right = 0;
        for (const HeaderLine &h : fitted.header_lines)
            header_right = std::max(header_right, h.x + h.measure.right);
        EXPECT_EQ(fitted.width, std::max<int>(right + 1, std::lround(header_right)) + 10);
        EXPECT_EQ(fitted.height, bottom + 4 + below + 1 + 10);
        EXPECT_EQ(fitted.rule.x1, 10);
        EXPECT_EQ(fitted.rule.x2, fitted.width - 11);
        EXPECT_EQ(fitted.rule.y1, 34 + below);
        EXPECT_EQ(bare.width, right - 10 + 1 + 10);
        EXPECT_EQ(bare.height, bottom - 40 + 1 + 10);
        EXPECT_FALSE(bare.has_rule);
        EXPECT_TRUE(bare.header_lines.empty());
    }
}

// A header line's text up to its first place to break: a name and what follows it, or a
// parenthesis or connective alone.
std::string first_part(const std::string &line)
{
    for (size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '(' || c == ')')
            return line.substr(0, i + 1);
        if (c >= 0x80)
            return line.substr(0, i + (c >= 0xE0 ? 3 : 2));
    }
    return line;
}

// A header wider than the tree (300 pixels at least) wraps at its width, each line but the last
// ending after a connective or a parenthesis; the lines are the header's text, one baseline 14
// pixels below the other.
TEST_F(DocumentLayout, AWideHeaderWrapsAtTheTreesWidthAfterAConnectiveOrAParenthesis)
{
    Shaper shaper;
    ASSERT_TRUE(shaper.ready());
    for (const std::string &text :
         {std::string(60, '!') + "a", std::string("abcdefghijklmno & (bcdefghijklmnop | !c)"),
          std::string("(a|b)&(c|d)&(e|f)&(g|h)&(aaaaaaaaaaaaaaa|bbbbbbbbbbbbbbb)"),
          std::string("alfa & (b | !gama)")}) {
        SCOPED_TRACE(text);
        TreePicture picture;
        ASSERT_TRUE(picture_of(text, DEFAULT_DOCUMENT, picture));
        int left = 1 << 30, right = 0;
        for (const PictureRect &b : picture.boxes) {
            left = std::min(left, b.left);
            right = std::max(right, b.right);
        }
        const double room = std::max(300, right - left + 1);
        std::string joined;
        for (size_t k = 0; k < picture.header_lines.size(); ++k) {
            const HeaderLine &line = picture.header_lines[k];
            joined += line.text;
            EXPECT_LE(shaper.extent(line.text).advance, room) << line.text;
            EXPECT_EQ(line.baseline, picture.header_lines[0].baseline + 14 * static_cast<int>(k));
            if (k + 1 == picture.header_lines.size())
                continue;
            const std::string &t = line.text;
            const bool after_break = t.back() == '(' || t.back() == ')' ||
                                     t.compare(t.size() - 2, 2, "\xC2\xAC") == 0 ||
                                     t.compare(t.size() - 3, 3, "\xE2\x88\xA7") == 0 ||
                                     t.compare(t.size() - 3, 3, "\xE2\x88\xA8") == 0;
            EXPECT_TRUE(after_break) << t;
            // The line could take nothing more: the next one's first part does not fit.
            const std::string &next = picture.header_lines[k + 1].text;
            EXPECT_GT(shaper.extent(t + first_part(next)).advance, room) << t;
        }
        EXPECT_EQ(joined, picture.header_run);
        EXPECT_EQ(picture.header_lines.size() > 1,
                  shaper.extent(picture.header_run).advance > room);
    }
}

// A tree that is no tree by the model's rule (a node with two parents, a pair without its
// operands) keeps the model's places; its boxes still hold their labels.
TEST_F(DocumentLayout, ANodeTableThatIsNoTreeKeepsTheModelsPlaces)
{
    std::vector<TreeNode> nodes = {{OP_AND, -1, 1, 2, 50, 0}, {1, 0, 0, 0, 0, 80},
                                   {OP_OR, 0, 1, 1, 100, 80}};
    tree.nodes = nodes.data();
    tree.node_count = 3;
    tree.atom_count = 1;
    snprintf(tree.atoms[0], sizeof tree.atoms[0], "%s", "mmmmmmmmmmmmmmm");
    TreePicture picture;
    ASSERT_FALSE(make_document_picture(tree, {PAGE_SCREEN, true}, picture).failed());
    ASSERT_EQ(picture.boxes.size(), 3u);
    EXPECT_EQ(picture.nodes[1].centre_x, picture.nodes[0].centre_x - 50);
    EXPECT_EQ(picture.boxes[1].right - picture.boxes[1].left + 1, 188);
    EXPECT_EQ(picture.boxes[1].left, 20) << "the wide box moves the drawing right";
    tree.nodes = nullptr;
    tree.node_count = 0;
}

} // namespace
