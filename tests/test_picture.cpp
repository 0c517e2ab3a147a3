// The tree picture's geometry: size, tokens, header, items, links not followed, and the walk.
#include "picture/picture.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/draw_fixture.h"

namespace {

class PictureTest : public DrawTest {};

std::string header_text(const TreePicture &picture)
{
    std::string text;
    for (const PictureText &t : picture.header)
        text += t.unicode;
    return text;
}

struct TokenCase {
    const char *proposition; // one node: an atom, or a connective over atoms
    int glyph;               // the root label's symbol code, 0 for plain text
    const char *unicode;
};

TEST_P(PictureTest, TokensAreSubstitutedWholeAndIgnoringCase)
{
    const TokenCase cases[] = {
        {"alfa", 0x61, "\xCE\xB1"},  {"alpha", 0x61, "\xCE\xB1"}, {"beta", 0x62, "\xCE\xB2"},
        {"gamma", 0x67, "\xCE\xB3"}, {"gama", 0x67, "\xCE\xB3"},  {"delta", 0x64, "\xCE\xB4"},
        {"ALFA", 0x61, "\xCE\xB1"},  {"Alpha", 0x61, "\xCE\xB1"}, {"bEtA", 0x62, "\xCE\xB2"},
        {"GAMA", 0x67, "\xCE\xB3"},  {"Delta", 0x64, "\xCE\xB4"}, {"a&b", 0xD9, "\xE2\x88\xA7"},
        {"a|b", 0xDA, "\xE2\x88\xA8"}, {"!a", 0xD8, "\xC2\xAC"},  {"alfa1", 0, "alfa1"},
        {"alfa_beta", 0, "alfa_beta"}, {"alf", 0, "alf"},         {"Epsilon", 0, "Epsilon"},
        {"alphaa", 0, "alphaa"},     {"a b", 0, "a_b"},
    };
    for (const TokenCase &c : cases) {
        SCOPED_TRACE(std::string("proposition '") + c.proposition + "'");
        ASSERT_TRUE(validate(c.proposition));
        const TreePicture picture = picture_of_tree();
        ASSERT_FALSE(picture.labels.empty());
        const PictureText &label = picture.labels[0];
        EXPECT_STREQ(label.unicode, c.unicode);
        if (c.glyph != 0) {
            EXPECT_EQ(label.font, FONT_SYMBOL);
            EXPECT_EQ(static_cast<unsigned char>(label.text[0]), c.glyph);
            EXPECT_EQ(label.text[1], '\0');
        } else {
            EXPECT_EQ(label.font, FONT_TEXT);
            EXPECT_STREQ(label.text, c.unicode);
        }
        // Centred on the box's middle from the token's width, a glyph's 2 pixels included.
        const Token expected = c.glyph != 0 ? Token{"", c.glyph} : plain(label.text);
        const int left = picture.boxes[0].left + 30 - token_width(expected) / 2;
        EXPECT_EQ(label.x, c.glyph != 0 ? left + 2 : left);
        EXPECT_EQ(label.y, picture.boxes[0].top + 6);
        EXPECT_EQ(label.w, c.glyph != 0 ? token_width(expected) - 2 : token_width(expected));
    }
}

TEST_P(PictureTest, HeaderIsTheFullyParenthesisedFormulaWithGlyphsTwoPixelsIn)
{
    ASSERT_TRUE(validate("!a | beta"));
    const TreePicture picture = picture_of_tree();
    EXPECT_EQ(header_text(picture), "Vyrok: ((\xC2\xAC" "a)\xE2\x88\xA8\xCE\xB2)");
    // Each token starts where the one before it ends; a glyph 2 pixels further, inside its
    // advance.
    const std::vector<Token> tokens = {plain("Vyrok: "), plain("("), plain("("), NOT_GLYPH,
                                       plain("a"),       plain(")"), OR_GLYPH,  BETA_GLYPH,
                                       plain(")")};
    ASSERT_EQ(picture.header.size(), tokens.size());
    int x = 10;
    for (size_t i = 0; i < tokens.size(); ++i) {
        SCOPED_TRACE("token " + std::to_string(i));
        const bool glyph = tokens[i].glyph != 0;
        EXPECT_EQ(picture.header[i].x, glyph ? x + 2 : x);
        EXPECT_EQ(picture.header[i].y, 5);
        EXPECT_EQ(picture.header[i].font, glyph ? FONT_SYMBOL : FONT_TEXT);
        x += token_width(tokens[i]);
    }
}

struct FormulaCase {
    const char *proposition;
    const char *header;
};

TEST_P(PictureTest, HeaderFormulaFollowsTheTree)
{
    const FormulaCase cases[] = {
        {"a & (b | !c)", "Vyrok: (a\xE2\x88\xA7(b\xE2\x88\xA8(\xC2\xAC" "c)))"},
        {"a", "Vyrok: a"},
        {"a|b&c", "Vyrok: ((a\xE2\x88\xA8" "b)\xE2\x88\xA7" "c)"},
        {"gama & Delta & gamma",
         "Vyrok: (\xCE\xB3\xE2\x88\xA7(\xCE\xB4\xE2\x88\xA7\xCE\xB3))"},
        {"alfa1 | alf", "Vyrok: (alfa1\xE2\x88\xA8" "alf)"},
    };
    for (const FormulaCase &c : cases) {
        SCOPED_TRACE(std::string("proposition '") + c.proposition + "'");
        ASSERT_TRUE(validate(c.proposition));
        EXPECT_EQ(header_text(picture_of_tree()), c.header);
    }
    release_tree(tree);
    EXPECT_EQ(header_text(picture_of_tree()), "Vyrok: ") << "nothing validated yet";
}

// 0 AND (1, 2); 2 OR whose left link points back to node 1 and whose right is node 3; node 4
// names an atom beyond atom_count, whose entry still holds an old name; node 5 is an empty slot.
TEST_P(PictureTest, OnlyLinksThatPointForwardAreFollowed)
{
    load_tree({{OP_AND, -1, 1, 2, 50, 0},
               {1, 0, 0, 0, 0, 80},
               {OP_OR, 0, 1, 3, 100, 80},
               {2, 2, 0, 0, 100, 160},
               {3, 0, 0, 0, 0, 0},
               {0, 0, 0, 0, 0, 0}},
              {"a", "b"}, 100, 160);
    std::strcpy(tree.atoms[2], "stale"); // a name left over from an earlier tree
    const TreePicture picture = picture_of_tree();
    EXPECT_EQ(header_text(picture), "Vyrok: (a\xE2\x88\xA7(\xE2\x88\xA8" "b))");
    // Every node has its box; only the three forward links are lines; nodes 4 and 5 show no
    // label.
    EXPECT_EQ(picture.boxes.size(), 6u);
    EXPECT_EQ(picture.lines.size(), 3u);
    ASSERT_EQ(picture.nodes.size(), 6u);
    EXPECT_EQ(picture.nodes[2].left, -1);
    EXPECT_EQ(picture.nodes[2].right, 3);
    EXPECT_EQ(picture.nodes[4].label, -1);
    EXPECT_EQ(picture.nodes[5].label, -1);
    EXPECT_EQ(picture.labels.size(), 4u);
}

TEST_P(PictureTest, TypicalTreeHasItsBoxesLinesAndNodesAtTheirPlaces)
{
    ASSERT_TRUE(validate("a & (b | !c)"));
    const TreePicture picture = picture_of_tree();
    EXPECT_EQ(picture.width, 675);
    EXPECT_EQ(picture.height, 600);
    const int corners[][2] = {{95, 50}, {20, 130}, {170, 130}, {120, 210}, {220, 210}, {220, 290}};
    ASSERT_EQ(picture.boxes.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE("node " + std::to_string(i));
        EXPECT_EQ(picture.boxes[i].left, corners[i][0]);
        EXPECT_EQ(picture.boxes[i].top, corners[i][1]);
        EXPECT_EQ(picture.boxes[i].right, corners[i][0] + 59);
        EXPECT_EQ(picture.boxes[i].bottom, corners[i][1] + 29);
    }
    const int lines[][4] = {{125, 80, 50, 130},  {125, 80, 200, 130}, {200, 160, 150, 210},
                            {200, 160, 250, 210}, {250, 240, 250, 290}};
    ASSERT_EQ(picture.lines.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(picture.lines[i].x1, lines[i][0]);
        EXPECT_EQ(picture.lines[i].y1, lines[i][1]);
        EXPECT_EQ(picture.lines[i].x2, lines[i][2]);
        EXPECT_EQ(picture.lines[i].y2, lines[i][3]);
    }
    // The negation, node 4, has only its right child; leaves have none.
    const int children[][2] = {{1, 2}, {-1, -1}, {3, 4}, {-1, -1}, {-1, 5}, {-1, -1}};
    const char *const labels[] = {"\xE2\x88\xA7", "a", "\xE2\x88\xA8", "b", "\xC2\xAC", "c"};
    ASSERT_EQ(picture.nodes.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(picture.nodes[i].index, static_cast<int>(i));
        EXPECT_EQ(picture.nodes[i].left, children[i][0]) << "node " << i;
        EXPECT_EQ(picture.nodes[i].right, children[i][1]) << "node " << i;
        EXPECT_STREQ(picture.labels[picture.nodes[i].label].unicode, labels[i]) << "node " << i;
    }
}

// The documents' picture on the screen's paper, its labels all fitting: no bitmap tokens, the
// same strokes and nodes, and the texts as text: the formula twice, each node's kind, name and
// shown label centred on its box's middle.
TEST_P(PictureTest, DocumentPictureHoldsItsTextsAsTextAndNoBitmapTokens)
{
    ASSERT_TRUE(validate("Alfa & (b_1 | !gama)"));
    const TreePicture bitmap = picture_of_tree();
    TreePicture picture;
    ASSERT_FALSE(make_document_picture(tree, {PAGE_SCREEN, true}, picture).failed());
    EXPECT_TRUE(picture.header.empty());
    EXPECT_TRUE(picture.labels.empty());
    EXPECT_EQ(picture.width, bitmap.width);
    EXPECT_EQ(picture.height, bitmap.height);
    ASSERT_EQ(picture.boxes.size(), bitmap.boxes.size());
    ASSERT_EQ(picture.lines.size(), bitmap.lines.size());
    EXPECT_EQ(picture.plain_formula, "(Alfa&(b_1|(!gama)))");
    EXPECT_EQ(picture.shown_formula, "(\xCE\xB1\xE2\x88\xA7(b_1\xE2\x88\xA8(\xC2\xAC\xCE\xB3)))");
    EXPECT_EQ(picture.header_run, "Vyrok: " + picture.shown_formula);
    EXPECT_EQ(bitmap.header_run, picture.header_run);
    const struct {
        NodeKind kind;
        const char *name;
        const char *caption;
    } nodes[] = {{NODE_AND, "", "\xE2\x88\xA7"}, {NODE_ATOM, "Alfa", "\xCE\xB1"},
                 {NODE_OR, "", "\xE2\x88\xA8"},  {NODE_ATOM, "b_1", "b_1"},
                 {NODE_NOT, "", "\xC2\xAC"},      {NODE_ATOM, "gama", "\xCE\xB3"}};
    ASSERT_EQ(picture.nodes.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE("node " + std::to_string(i));
        const PictureNode &n = picture.nodes[i];
        const PictureRect &b = picture.boxes[static_cast<size_t>(n.box)];
        const PictureRect &in_bitmap = bitmap.boxes[static_cast<size_t>(n.box)];
        EXPECT_EQ(n.label, -1);
        EXPECT_EQ(n.kind, nodes[i].kind);
        EXPECT_STREQ(n.name, nodes[i].name);
        EXPECT_STREQ(n.caption, nodes[i].caption);
        EXPECT_EQ(b.left, in_bitmap.left);
        EXPECT_EQ(b.top, in_bitmap.top);
        // The outline runs through the centres of pixels left .. right: its middle is between
        // pixels 29 and 30 of the box's 60, and 14 and 15 of its 30 rows.
        EXPECT_EQ(n.centre_x, b.left + 30);
        EXPECT_EQ(n.centre_y, b.top + 15);
        EXPECT_EQ(n.left, bitmap.nodes[i].left);
        EXPECT_EQ(n.right, bitmap.nodes[i].right);
    }
}

// The documents' texts in their walk on the screen's paper: the header, then the labels in the
// nodes' order, each only where the rectangle meets its extent; a label's baseline half of DejaVu Sans's cap height
// (0.729 of 12 pixels) below its box's middle.
TEST_P(PictureTest, DocumentTextsAreWalkedWhereTheyMeetTheRectangle)
{
    ASSERT_TRUE(validate("a & (b | !c)"));
    TreePicture picture;
    ASSERT_FALSE(make_document_picture(tree, {PAGE_SCREEN, true}, picture).failed());
    struct Recorder {
        std::vector<std::string> texts;
        void text(const DocumentText &t, const PictureRect &)
        {
            char baseline[16];
            snprintf(baseline, sizeof baseline, "%.3f", t.baseline);
            texts.push_back((t.place == IN_HEADER ? "header " : "label ") + std::string(t.text) +
                            " " + std::to_string(t.x) + " " + std::to_string(t.y) + " " +
                            baseline);
        }
    };
    const PictureRect &root = picture.boxes[0];
    const struct {
        PictureRect rect;
        std::vector<std::string> texts;
    } cases[] = {
        {EVERYWHERE,
         {"header Vyrok: (a\xE2\x88\xA7(b\xE2\x88\xA8(\xC2\xAC" "c))) 10 15 15.000",
          "label \xE2\x88\xA7 125 65 69.374", "label a 50 145 149.374", "label \xE2\x88\xA8 200 145 149.374",
          "label b 150 225 229.374", "label \xC2\xAC 250 225 229.374", "label c 250 305 309.374"}},
        {{0, 0, 5, 29}, {}}, // left of the header's start
        {{10, 29, 10, 29}, {"header Vyrok: (a\xE2\x88\xA7(b\xE2\x88\xA8(\xC2\xAC" "c))) 10 15 15.000"}},
        // A label lies within its box, which holds it.
        {{root.right, root.bottom, root.right, root.bottom}, {"label \xE2\x88\xA7 125 65 69.374"}},
        {{root.right + 1, root.top, 169, root.bottom}, {}},
        {{0, root.bottom + 1, 675, root.bottom + 50}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("rect " + std::to_string(c.rect.left) + ", " + std::to_string(c.rect.top));
        Recorder recorder;
        visit_document_texts(picture, c.rect, recorder);
        EXPECT_EQ(recorder.texts, c.texts);
    }
}

struct SizeCase {
    int max_x, max_y, width, height;
};

TEST_P(PictureTest, SizeIsTheExtentsPlusAHundredButNeverBelowTheWindow)
{
    const SizeCase cases[] = {
        {0, 0, 675, 600},   {500, 0, 675, 600}, {574, 0, 675, 600},   {575, 0, 675, 600},
        {576, 0, 676, 600}, {600, 0, 700, 600}, {0, 480, 675, 600},   {0, 500, 675, 600},
        {0, 501, 675, 601}, {0, 560, 675, 660}, {600, 560, 700, 660}, {-200, -100, 675, 600},
        {25400, 40640, 25500, 40740},
    };
    for (const SizeCase &c : cases) {
        SCOPED_TRACE("max_x " + std::to_string(c.max_x) + ", max_y " + std::to_string(c.max_y));
        load_tree({}, {}, c.max_x, c.max_y);
        const TreePicture picture = picture_of_tree();
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
    }
}

TEST_P(PictureTest, TheRuleIsALineUnderTheHeaderAcrossThePicture)
{
    load_tree({}, {}, 900, 0);
    const TreePicture picture = picture_of_tree();
    EXPECT_EQ(picture.rule.x1, 0);
    EXPECT_EQ(picture.rule.y1, 30);
    EXPECT_EQ(picture.rule.x2, 999);
    EXPECT_EQ(picture.rule.y2, 30);
}

INSTANTIATE_AT_BOTH_DEPTHS(PictureTest);

// ---- The walk ---------------------------------------------------------------------------------

enum ItemKind { RULE, BOX, LINE, HEADER_TOKEN, LABEL };

struct Visit {
    ItemKind kind;
    int index;
    bool operator==(const Visit &o) const { return kind == o.kind && index == o.index; }
};

std::ostream &operator<<(std::ostream &os, const Visit &v)
{
    static const char *const names[] = {"rule", "box", "line", "header token", "label"};
    return os << names[v.kind] << " " << v.index;
}

// What the walk hands over, in its order.
struct Recorder {
    const TreePicture &picture;
    std::vector<Visit> visits;
    void line(const PictureLine &l, const PictureRect &)
    {
        if (&l == &picture.rule)
            visits.push_back({RULE, 0});
        else
            visits.push_back({LINE, static_cast<int>(&l - picture.lines.data())});
    }
    void box(const PictureRect &b, const PictureNode &node)
    {
        EXPECT_EQ(&b, &picture.boxes[static_cast<size_t>(node.box)]) << "a box with its node";
        visits.push_back({BOX, node.index});
    }
    void text(const PictureText &t, PictureTextPlace place, const PictureRect &)
    {
        if (place == IN_HEADER)
            visits.push_back({HEADER_TOKEN, static_cast<int>(&t - picture.header.data())});
        else
            visits.push_back({LABEL, static_cast<int>(&t - picture.labels.data())});
    }
};

// The oracle: every item and the rectangle filled on a bitmap of their own by the library's
// rectfill, from corner to corner (a text over its w x h, none when either is 0), and an item
// meets the rectangle when both bitmaps have some pixel set. Coordinates run from -ORIGIN.
enum { SIDE = 72, ORIGIN = 12 };

struct Oracle {
    BITMAP *rect_bmp = create_bitmap_ex(8, SIDE, SIDE);
    BITMAP *item_bmp = create_bitmap_ex(8, SIDE, SIDE);
    ~Oracle()
    {
        destroy_bitmap(rect_bmp);
        destroy_bitmap(item_bmp);
    }

    static void fill(BITMAP *bmp, int x1, int y1, int x2, int y2)
    {
        clear_to_color(bmp, 0);
        rectfill(bmp, x1 + ORIGIN, y1 + ORIGIN, x2 + ORIGIN, y2 + ORIGIN, 1);
    }
    void set_rect(const PictureRect &r, bool empty)
    {
        clear_to_color(rect_bmp, 0);
        if (!empty)
            fill(rect_bmp, r.left, r.top, r.right, r.bottom);
    }
    bool meets(int x1, int y1, int x2, int y2)
    {
        fill(item_bmp, x1, y1, x2, y2);
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                if (rect_bmp->line[y][x] != 0 && item_bmp->line[y][x] != 0)
                    return true;
        return false;
    }
    bool text_meets(const PictureText &t)
    {
        return t.w > 0 && t.h > 0 && meets(t.x, t.y, t.x + t.w - 1, t.y + t.h - 1);
    }
    // The visits the walk must make, in its order.
    std::vector<Visit> expected(const TreePicture &p)
    {
        std::vector<Visit> visits;
        if (meets(p.rule.x1, p.rule.y1, p.rule.x2, p.rule.y2))
            visits.push_back({RULE, 0});
        for (const PictureNode &n : p.nodes) {
            const PictureRect &b = p.boxes[static_cast<size_t>(n.box)];
            if (meets(b.left, b.top, b.right, b.bottom))
                visits.push_back({BOX, n.index});
        }
        for (size_t i = 0; i < p.lines.size(); ++i) {
            const PictureLine &l = p.lines[i];
            if (meets(l.x1, l.y1, l.x2, l.y2))
                visits.push_back({LINE, static_cast<int>(i)});
        }
        for (size_t i = 0; i < p.header.size(); ++i)
            if (text_meets(p.header[i]))
                visits.push_back({HEADER_TOKEN, static_cast<int>(i)});
        for (size_t i = 0; i < p.labels.size(); ++i)
            if (text_meets(p.labels[i]))
                visits.push_back({LABEL, static_cast<int>(i)});
        return visits;
    }
};

// Items of every kind at random places within the oracle's bitmap, corners in either order,
// texts now and then without width or height; the nodes list their boxes in another order.
TreePicture random_items(std::mt19937 &random)
{
    auto coordinate = [&] { return static_cast<int>(random() % 60) - 6; };
    auto size = [&] { return static_cast<int>(random() % 9); };
    TreePicture p;
    p.width = p.height = 48;
    p.rule = {coordinate(), coordinate(), coordinate(), coordinate()};
    const int boxes = static_cast<int>(random() % 6);
    for (int i = 0; i < boxes; ++i) {
        p.boxes.push_back({coordinate(), coordinate(), coordinate(), coordinate()});
        PictureNode node{};
        node.index = i;
        node.box = boxes - 1 - i;
        node.label = node.left = node.right = -1;
        p.nodes.push_back(node);
    }
    for (int i = static_cast<int>(random() % 6); i > 0; --i)
        p.lines.push_back({coordinate(), coordinate(), coordinate(), coordinate()});
    for (auto *texts : {&p.header, &p.labels}) {
        for (int i = static_cast<int>(random() % 6); i > 0; --i) {
            PictureText t{};
            t.x = coordinate();
            t.y = coordinate();
            t.w = size();
            t.h = size();
            texts->push_back(t);
        }
    }
    return p;
}

TEST(PictureWalk, VisitsExactlyTheItemsThatMeetTheRectangleInTheirOrder)
{
    start_headless_library();
    std::mt19937 random(20261219u);
    Oracle oracle;
    for (int round = 0; round < 40; ++round) {
        const TreePicture picture = random_items(random);
        for (int k = 0; k < 60; ++k) {
            // Rectangles of 0 (empty) to 29 pixels each way, reaching past the items too.
            const int w = static_cast<int>(random() % 30), h = static_cast<int>(random() % 30);
            const int left = static_cast<int>(random() % 64) - 10;
            const int top = static_cast<int>(random() % 64) - 10;
            const PictureRect r = {left, top, left + w - 1, top + h - 1};
            SCOPED_TRACE("round " + std::to_string(round) + ", rectangle (" +
                         std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
                         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")");
            oracle.set_rect(r, w == 0 || h == 0);
            Recorder recorder{picture, {}};
            visit_picture(picture, r, recorder);
            ASSERT_EQ(recorder.visits, oracle.expected(picture));
        }
    }
}

TEST(PictureWalk, EverywhereVisitsEveryItemThatHasAPixel)
{
    std::mt19937 random(7u);
    for (int round = 0; round < 20; ++round) {
        const TreePicture picture = random_items(random);
        Recorder recorder{picture, {}};
        visit_picture(picture, EVERYWHERE, recorder);
        size_t texts = 0;
        for (const auto *list : {&picture.header, &picture.labels})
            for (const PictureText &t : *list)
                texts += t.w > 0 && t.h > 0;
        EXPECT_EQ(recorder.visits.size(),
                  1 + picture.boxes.size() + picture.lines.size() + texts);
    }
}

} // namespace
