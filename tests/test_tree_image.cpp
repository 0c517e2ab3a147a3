// Tests of the tree picture: its size rule, the page furniture, boxes, child lines and centred
// labels at their pixel coordinates, repeated rendering, and pictures too large to make.
#include "draw/tree_image.h"

#include <sys/resource.h>

#include <string>
#include <vector>

#include "tests/draw_fixture.h"

namespace {

class TreeImageTest : public DrawTest {
protected:
    void TearDown() override
    {
        if (tree_image != nullptr)
            destroy_bitmap(tree_image);
        tree_image = nullptr;
        DrawTest::TearDown();
    }

    int white() const { return makecol(255, 255, 255); }

    // A white picture with the rule on row 30 across its whole width.
    Bitmap blank_picture(int w, int h) const
    {
        Bitmap picture = make_bitmap(w, h, white());
        hline(picture.get(), 0, 30, w - 1, 0);
        return picture;
    }

    static void header_by_hand(BITMAP *bmp, std::vector<Token> formula)
    {
        formula.insert(formula.begin(), plain("Vyrok: "));
        draw_by_hand(bmp, 10, 5, formula);
    }

    // A node's box, 60 x 30 from its top-left corner, and its label centred on the box's
    // middle column, the half pixel of an odd width dropped.
    static void node_by_hand(BITMAP *bmp, int left, int top, const Token &label)
    {
        rect(bmp, left, top, left + 59, top + 29, 0);
        draw_by_hand(bmp, left + 30 - token_width(label) / 2, top + 6, {label});
    }

    ::testing::AssertionResult rendered_size(int w, int h)
    {
        if (tree_image == nullptr)
            return ::testing::AssertionFailure() << "no picture";
        if (tree_image->w != w || tree_image->h != h)
            return ::testing::AssertionFailure()
                   << "picture " << tree_image->w << "x" << tree_image->h << ", expected " << w
                   << "x" << h;
        if (bitmap_color_depth(tree_image) != GetParam())
            return ::testing::AssertionFailure()
                   << "colour depth " << bitmap_color_depth(tree_image);
        return ::testing::AssertionSuccess();
    }
};

TEST_P(TreeImageTest, EmptyStoreGivesTheBarePage)
{
    ASSERT_EQ(render_tree_image(), 0);
    ASSERT_TRUE(rendered_size(675, 600));
    Bitmap expected = blank_picture(675, 600);
    header_by_hand(expected.get(), {});
    EXPECT_TRUE(same_pixels(tree_image, expected.get()));
}

TEST_P(TreeImageTest, SingleAtomIsOneBoxWithItsNameAndNoLines)
{
    ASSERT_TRUE(validate("a"));
    ASSERT_EQ(render_tree_image(), 0);
    ASSERT_TRUE(rendered_size(675, 600));

    Bitmap expected = blank_picture(675, 600);
    header_by_hand(expected.get(), {plain("a")});
    node_by_hand(expected.get(), 20, 50, plain("a"));
    EXPECT_TRUE(same_pixels(tree_image, expected.get()));

    EXPECT_EQ(getpixel(tree_image, 20, 50), 0);
    EXPECT_EQ(getpixel(tree_image, 79, 79), 0);
    EXPECT_EQ(getpixel(tree_image, 50, 80), white());
    EXPECT_TRUE(area_is(tree_image, 21, 51, 78, 55, white()));
}

TEST_P(TreeImageTest, TypicalTreeHasItsBoxesLinesAndGlyphsAtTheirPixels)
{
    ASSERT_TRUE(validate("a & (b | !c)"));
    ASSERT_EQ(render_tree_image(), 0);
    ASSERT_TRUE(rendered_size(675, 600));

    Bitmap expected = blank_picture(675, 600);
    header_by_hand(expected.get(),
                   {plain("("), plain("a"), AND_GLYPH, plain("("), plain("b"), OR_GLYPH, plain("("),
                    NOT_GLYPH, plain("c"), plain(")"), plain(")"), plain(")")});
    node_by_hand(expected.get(), 95, 50, AND_GLYPH);
    node_by_hand(expected.get(), 20, 130, plain("a"));
    node_by_hand(expected.get(), 170, 130, OR_GLYPH);
    node_by_hand(expected.get(), 120, 210, plain("b"));
    node_by_hand(expected.get(), 220, 210, NOT_GLYPH);
    node_by_hand(expected.get(), 220, 290, plain("c"));
    line(expected.get(), 125, 80, 50, 130, 0);
    line(expected.get(), 125, 80, 200, 130, 0);
    line(expected.get(), 200, 160, 150, 210, 0);
    line(expected.get(), 200, 160, 250, 210, 0);
    line(expected.get(), 250, 240, 250, 290, 0);
    EXPECT_TRUE(same_pixels(tree_image, expected.get()));

    // Line ends: one pixel below the parent's box, on the child's top edge.
    const int ends[][2] = {{125, 80}, {50, 130}, {200, 130}, {200, 160},
                           {150, 210}, {250, 210}, {250, 240}, {250, 290}};
    for (const auto &p : ends)
        EXPECT_EQ(getpixel(tree_image, p[0], p[1]), 0) << "(" << p[0] << ", " << p[1] << ")";
    // The negation has its one line and nothing beside it.
    EXPECT_TRUE(area_is(tree_image, 250, 240, 250, 289, 0));
    EXPECT_TRUE(area_is(tree_image, 221, 240, 249, 289, white()));
    EXPECT_TRUE(area_is(tree_image, 251, 240, 279, 289, white()));
    // Below and right of the tree the page stays white.
    EXPECT_TRUE(area_is(tree_image, 0, 330, 674, 599, white()));
    EXPECT_TRUE(area_is(tree_image, 300, 31, 674, 599, white()));
}

struct SizeCase {
    int max_x, max_y, width, height;
};

TEST_P(TreeImageTest, PictureIsTheExtentsPlusAHundredButNeverBelowTheWindow)
{
    const SizeCase cases[] = {
        {0, 0, 675, 600},     {500, 0, 675, 600},   {574, 0, 675, 600}, {575, 0, 675, 600},
        {576, 0, 676, 600},   {600, 0, 700, 600},   {0, 480, 675, 600}, {0, 500, 675, 600},
        {0, 501, 675, 601},   {0, 560, 675, 660},   {600, 560, 700, 660},
        {-200, -100, 675, 600},
    };
    for (const SizeCase &c : cases) {
        SCOPED_TRACE("max_x " + std::to_string(c.max_x) + ", max_y " + std::to_string(c.max_y));
        load_tree({}, {}, c.max_x, c.max_y);
        ASSERT_EQ(render_tree_image(), 0);
        ASSERT_TRUE(rendered_size(c.width, c.height));
        const int right = c.width - 1;
        const int bottom = c.height - 1;
        EXPECT_TRUE(area_is(tree_image, 0, 30, right, 30, 0)) << "the rule";
        EXPECT_TRUE(area_is(tree_image, 0, 29, right, 29, white()));
        EXPECT_TRUE(area_is(tree_image, 0, 31, right, bottom, white()));
        EXPECT_TRUE(area_is(tree_image, 200, 0, right, 28, white()));
    }
}

TEST_P(TreeImageTest, EightLeavesSevenLevelsDeepGiveEightHundredBySixSixty)
{
    ASSERT_TRUE(validate("a&a&a&a&a&a&a&a"));
    ASSERT_EQ(render_tree_image(), 0);
    ASSERT_TRUE(rendered_size(800, 660));
    // The last leaf, at (700, 560), has its box in the bottom-right corner, with white beyond.
    EXPECT_TRUE(area_is(tree_image, 720, 610, 779, 610, 0));
    EXPECT_TRUE(area_is(tree_image, 720, 639, 779, 639, 0));
    EXPECT_TRUE(area_is(tree_image, 780, 31, 799, 659, white()));
    EXPECT_TRUE(area_is(tree_image, 0, 640, 799, 659, white()));
    EXPECT_TRUE(area_is(tree_image, 0, 30, 799, 30, 0));
}

TEST_P(TreeImageTest, LongLabelReachesPastItsBoxStillCentred)
{
    load_tree({{1, -1, 0, 0, 100, 0}}, {"abcdefghijklmno"}, 100, 0);
    ASSERT_EQ(render_tree_image(), 0);

    Bitmap expected = blank_picture(675, 600);
    header_by_hand(expected.get(), {plain("abcdefghijklmno")});
    node_by_hand(expected.get(), 120, 50, plain("abcdefghijklmno"));
    EXPECT_TRUE(same_pixels(tree_image, expected.get()));

    // 15 glyphs of 8 pixels: 120 pixels from x = 150 - 60, across both sides of the box.
    const Extent ink = extent_of(tree_image, 0, 0, 51, 674, 78);
    EXPECT_LT(ink.left, 100);
    EXPECT_GE(ink.left, 90);
    EXPECT_GT(ink.right, 199);
    EXPECT_LE(ink.right, 209);
}

TEST_P(TreeImageTest, LinksThatDoNotPointForwardAreNotDrawn)
{
    // The negation, node 2, links to itself on the left and back to node 1 on the right.
    load_tree({{OP_AND, -1, 1, 2, 50, 0}, {1, 0, 0, 0, 0, 80}, {OP_NOT, 0, 2, 1, 100, 80}},
              {"a"}, 100, 80);
    ASSERT_EQ(render_tree_image(), 0);
    EXPECT_EQ(getpixel(tree_image, 75, 105), 0) << "root to node 1";
    EXPECT_EQ(getpixel(tree_image, 125, 105), 0) << "root to node 2";
    EXPECT_EQ(getpixel(tree_image, 150, 160), white()) << "a line from node 2";
    EXPECT_EQ(getpixel(tree_image, 100, 145), white()) << "node 2 to node 1";
    EXPECT_TRUE(area_is(tree_image, 0, 160, 674, 599, white()));
}

TEST_P(TreeImageTest, RenderingTwiceGivesTheSamePicture)
{
    ASSERT_TRUE(validate("alfa & (beta | !gamma) & delta"));
    ASSERT_EQ(render_tree_image(), 0);
    Bitmap first = copy_bitmap(tree_image);
    ASSERT_EQ(render_tree_image(), 0);
    EXPECT_TRUE(same_pixels(tree_image, first.get()));
}

// The library computes a bitmap's byte count in an int. Each case below would wrap: at 16 bits
// 33025 x 65026 x 2 is 2^32 + 4, at 24 bits 45761 x 62571 x 3 + 1 is 2^32 + 2, so the library
// would hand out a few bytes for the whole picture.
TEST_P(TreeImageTest, PictureWhoseByteCountDoesNotFitIsRefused)
{
    const int wrapping_x = GetParam() == 16 ? 32925 : 45661;
    const int wrapping_y = GetParam() == 16 ? 64926 : 62471;
    const int sizes[][2] = {{wrapping_x, wrapping_y}, {65535, 65535}, {0, 2147483600}};
    for (const auto &s : sizes) {
        SCOPED_TRACE("max_x " + std::to_string(s[0]) + ", max_y " + std::to_string(s[1]));
        load_tree({}, {}, 0, 0);
        ASSERT_EQ(render_tree_image(), 0);
        load_tree({}, {}, s[0], s[1]);
        EXPECT_EQ(render_tree_image(), TREE_IMAGE_FAILED);
        EXPECT_EQ(tree_image, nullptr);
    }
}

#if defined(__SANITIZE_ADDRESS__)
#define VORN_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_UNDER_ADDRESS_SANITIZER 1
#endif
#endif

// With the address space capped the library cannot allocate a gigabyte: the -3 path, with the
// previous picture gone.
TEST_P(TreeImageTest, FailedAllocationIsReportedAndLeavesNoPicture)
{
#ifdef VORN_UNDER_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer reserves the address space that this test caps";
#else
    ASSERT_EQ(render_tree_image(), 0);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit capped = saved;
    capped.rlim_cur = 512ul << 20;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &capped), 0);
    load_tree({}, {}, 25400, 20320);
    const int result = render_tree_image();
    setrlimit(RLIMIT_AS, &saved);
    EXPECT_EQ(result, TREE_IMAGE_FAILED);
    EXPECT_EQ(tree_image, nullptr);
#endif
}

// The largest pictures a 509-character proposition allows: 508 negations over one atom, whose
// leaf lies at y = 40,640, beyond a signed 16-bit value; and 255 atoms joined by '&', about a
// gigabyte at 16 bits. Each is drawn, or refused when memory runs out, but never wraps.
TEST_P(TreeImageTest, DeepestChainOfNegationsIsDrawnToItsLeaf)
{
    const std::string text = std::string(508, '!') + "a";
    ASSERT_TRUE(validate(text.c_str()));
    ASSERT_EQ(render_tree_image(), 0);
    ASSERT_TRUE(rendered_size(675, 40740));
    EXPECT_TRUE(area_is(tree_image, 20, 40690, 79, 40690, 0));
    EXPECT_TRUE(area_is(tree_image, 20, 40719, 79, 40719, 0));
    EXPECT_TRUE(area_is(tree_image, 50, 40640, 50, 40689, 0)) << "the last line";
    EXPECT_TRUE(area_is(tree_image, 0, 40720, 674, 40739, white()));
}

TEST_P(TreeImageTest, WidestAndDeepestChainOfConjunctionsIsDrawnOrRefused)
{
    std::string text = "a";
    for (int i = 1; i < 255; ++i)
        text += "&a";
    ASSERT_EQ(text.size(), 509u);
    ASSERT_TRUE(validate(text.c_str()));
    const int result = render_tree_image();
    if (result == TREE_IMAGE_FAILED) {
        EXPECT_EQ(tree_image, nullptr);
        return;
    }
    ASSERT_EQ(result, 0);
    ASSERT_TRUE(rendered_size(25500, 20420));
    // The last leaf at (25400, 20320) and the line from its parent at (25350, 20240).
    EXPECT_TRUE(area_is(tree_image, 25420, 20370, 25479, 20370, 0));
    EXPECT_TRUE(area_is(tree_image, 25420, 20399, 25479, 20399, 0));
    EXPECT_EQ(getpixel(tree_image, 25400, 20320), 0);
    EXPECT_EQ(getpixel(tree_image, 25450, 20370), 0);
    EXPECT_TRUE(area_is(tree_image, 25000, 20400, 25499, 20419, white()));
    EXPECT_TRUE(area_is(tree_image, 0, 30, 25499, 30, 0));
}

INSTANTIATE_AT_BOTH_DEPTHS(TreeImageTest);

} // namespace
