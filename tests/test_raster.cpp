// The tree picture's pixels: whole, and every window and band of it, against the picture by hand.
#include "raster/raster.h"

#include <random>
#include <string>
#include <vector>

#include "tests/draw_fixture.h"

namespace {

class RasterTest : public DrawTest {
protected:
    int white() const { return makecol(255, 255, 255); }

    // The tree's picture drawn whole by the renderer, which must equal the one drawn by hand.
    Bitmap whole_checked()
    {
        Bitmap drawn = rendered_whole(picture_of_tree());
        Bitmap by_hand = picture_by_hand(tree);
        EXPECT_TRUE(same_pixels(drawn.get(), by_hand.get()));
        return drawn;
    }

    // The window of picture at (left, top) drawn into a bitmap of w x h.
    Bitmap window(const TreePicture &picture, int left, int top, int w, int h, int depth = 0)
    {
        Bitmap bmp(create_bitmap_ex(depth != 0 ? depth : GetParam(), w, h));
        draw_window_into(bmp.get(), picture, test_glyphs(), left, top);
        return bmp;
    }
};

TEST_P(RasterTest, EmptyStoreGivesTheBarePage)
{
    Bitmap picture = whole_checked();
    ASSERT_EQ(picture->w, 675);
    ASSERT_EQ(picture->h, 600);
    EXPECT_TRUE(area_is(picture.get(), 0, 30, 674, 30, 0)) << "the rule";
    EXPECT_TRUE(area_is(picture.get(), 0, 31, 674, 599, white()));
}

TEST_P(RasterTest, SingleAtomIsOneBoxWithItsNameAndNoLines)
{
    ASSERT_TRUE(validate("a"));
    Bitmap picture = whole_checked();
    EXPECT_EQ(getpixel(picture.get(), 20, 50), 0);
    EXPECT_EQ(getpixel(picture.get(), 79, 79), 0);
    EXPECT_EQ(getpixel(picture.get(), 50, 80), white());
    EXPECT_TRUE(area_is(picture.get(), 21, 51, 78, 55, white()));
}

TEST_P(RasterTest, TypicalTreeHasItsBoxesLinesAndGlyphsAtTheirPixels)
{
    ASSERT_TRUE(validate("a & (b | !c)"));
    Bitmap picture = whole_checked();
    // Line ends: one pixel below the parent's box, on the child's top edge.
    const int ends[][2] = {{125, 80}, {50, 130}, {200, 130}, {200, 160},
                           {150, 210}, {250, 210}, {250, 240}, {250, 290}};
    for (const auto &p : ends)
        EXPECT_EQ(getpixel(picture.get(), p[0], p[1]), 0) << "(" << p[0] << ", " << p[1] << ")";
    // The negation has its one line and nothing beside it.
    EXPECT_TRUE(area_is(picture.get(), 250, 240, 250, 289, 0));
    EXPECT_TRUE(area_is(picture.get(), 221, 240, 249, 289, white()));
    EXPECT_TRUE(area_is(picture.get(), 251, 240, 279, 289, white()));
    EXPECT_TRUE(area_is(picture.get(), 0, 330, 674, 599, white()));
}

TEST_P(RasterTest, EightLeavesSevenLevelsDeepGiveEightHundredBySixSixty)
{
    ASSERT_TRUE(validate("a&a&a&a&a&a&a&a"));
    Bitmap picture = whole_checked();
    ASSERT_EQ(picture->w, 800);
    ASSERT_EQ(picture->h, 660);
    // The last leaf, at (700, 560), has its box in the bottom-right corner, with white beyond.
    EXPECT_TRUE(area_is(picture.get(), 720, 610, 779, 610, 0));
    EXPECT_TRUE(area_is(picture.get(), 720, 639, 779, 639, 0));
    EXPECT_TRUE(area_is(picture.get(), 780, 31, 799, 659, white()));
    EXPECT_TRUE(area_is(picture.get(), 0, 640, 799, 659, white()));
    EXPECT_TRUE(area_is(picture.get(), 0, 30, 799, 30, 0));
}

TEST_P(RasterTest, LongLabelReachesPastItsBoxStillCentred)
{
    load_tree({{1, -1, 0, 0, 100, 0}}, {"abcdefghijklmno"}, 100, 0);
    Bitmap picture = whole_checked();
    // 15 glyphs of 8 pixels: 120 pixels from x = 150 - 60, across both sides of the box.
    const Extent ink = extent_of(picture.get(), 0, 0, 51, 674, 78);
    EXPECT_LT(ink.left, 100);
    EXPECT_GE(ink.left, 90);
    EXPECT_GT(ink.right, 199);
    EXPECT_LE(ink.right, 209);
}

TEST_P(RasterTest, LinksThatDoNotPointForwardAreNotDrawn)
{
    // The negation, node 2, links to itself on the left and back to node 1 on the right.
    load_tree({{OP_AND, -1, 1, 2, 50, 0}, {1, 0, 0, 0, 0, 80}, {OP_NOT, 0, 2, 1, 100, 80}},
              {"a"}, 100, 80);
    Bitmap picture = whole_checked();
    EXPECT_EQ(getpixel(picture.get(), 75, 105), 0) << "root to node 1";
    EXPECT_EQ(getpixel(picture.get(), 125, 105), 0) << "root to node 2";
    EXPECT_EQ(getpixel(picture.get(), 150, 160), white()) << "a line from node 2";
    EXPECT_EQ(getpixel(picture.get(), 100, 145), white()) << "node 2 to node 1";
    EXPECT_TRUE(area_is(picture.get(), 0, 160, 674, 599, white()));
}

// A random proposition over a pool of names (Greek ones and long ones among them), grouped
// with and without parentheses; about `atoms` atoms, never longer than 509 characters.
std::string random_proposition(std::mt19937 &random, int atoms)
{
    static const char *const names[] = {"a", "b", "alfa", "Beta", "gama", "DELTA", "x1",
                                        "long_name_here_", "q", "alphaa"};
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::function<std::string(int)> grow = [&](int n) -> std::string {
        if (n <= 1) {
            std::string atom = names[pick(10)];
            return pick(4) == 0 ? "!" + atom : atom;
        }
        const int left = 1 + pick(n - 1);
        const char *op = pick(2) == 0 ? "&" : "|";
        std::string text = grow(left) + op + grow(n - left);
        if (pick(3) == 0)
            text = "(" + text + ")";
        return pick(6) == 0 ? "!(" + text + ")" : text;
    };
    std::string text;
    do {
        text = grow(atoms);
    } while (text.size() > 509 && atoms-- > 1);
    return text;
}

// Windows at random places and of random sizes, bands across the whole width, and the corners.
TEST_P(RasterTest, EveryWindowAndBandHasThePixelsOfTheWholePicture)
{
    std::mt19937 random(20261218u + static_cast<unsigned>(GetParam()));
    for (int round = 0; round < 12; ++round) {
        const int atoms = round < 8 ? 1 + round : 20 + 10 * round;
        const std::string text = random_proposition(random, atoms);
        SCOPED_TRACE("proposition '" + text + "'");
        ASSERT_TRUE(validate(text.c_str()));
        const TreePicture picture = picture_of_tree();
        Bitmap whole = picture_by_hand(tree);
        ASSERT_EQ(whole->w, picture.width);
        ASSERT_EQ(whole->h, picture.height);

        struct Place {
            int left, top, w, h;
        };
        std::vector<Place> places = {
            {0, 0, 675, 600},
            {picture.width - 675, picture.height - 600, 675, 600},
            {0, 0, picture.width, picture.height},
            {picture.width - 1, picture.height - 1, 1, 1},
        };
        for (int k = 0; k < 10; ++k) {
            const int w = 1 + static_cast<int>(random() % static_cast<unsigned>(picture.width));
            const int h = 1 + static_cast<int>(random() % 700u);
            places.push_back({static_cast<int>(random() % static_cast<unsigned>(picture.width - w + 1)),
                              static_cast<int>(random() % static_cast<unsigned>(std::max(1, picture.height - h + 1))),
                              w, h});
            const int rows = 1 + static_cast<int>(random() % 40u);
            places.push_back({0, static_cast<int>(random() % static_cast<unsigned>(picture.height)),
                              picture.width, rows});
        }
        for (const Place &p : places) {
            SCOPED_TRACE("window " + std::to_string(p.w) + "x" + std::to_string(p.h) + " at (" +
                         std::to_string(p.left) + ", " + std::to_string(p.top) + ")");
            Bitmap drawn = window(picture, p.left, p.top, p.w, p.h);
            Bitmap expected = make_bitmap(p.w, p.h, white());
            blit(whole.get(), expected.get(), p.left, p.top, 0, 0, p.w, p.h);
            ASSERT_TRUE(same_pixels(drawn.get(), expected.get()));
        }
    }
}

TEST_P(RasterTest, AWindowReachingPastThePictureIsWhiteThere)
{
    ASSERT_TRUE(validate("a&b"));
    const TreePicture picture = picture_of_tree();
    Bitmap drawn = window(picture, 600, 500, 200, 200);
    EXPECT_EQ(getpixel(drawn.get(), 74, 0), white()) << "inside the picture";
    EXPECT_TRUE(area_is(drawn.get(), 75, 0, 199, 199, white()));
    EXPECT_TRUE(area_is(drawn.get(), 0, 100, 199, 199, white()));
    Bitmap rule = window(picture, 600, 30, 200, 1);
    EXPECT_TRUE(area_is(rule.get(), 0, 0, 74, 0, 0)) << "the rule ends at the picture's edge";
    EXPECT_TRUE(area_is(rule.get(), 75, 0, 199, 0, white()));
}

// The colours come from the target's own depth, whatever the global depth says.
TEST_P(RasterTest, AWindowTakesItsColoursFromItsOwnDepth)
{
    ASSERT_TRUE(validate("alfa | !b"));
    const TreePicture picture = picture_of_tree();
    const int other = GetParam() == 16 ? 24 : 16;
    Bitmap drawn = window(picture, 0, 0, 675, 600, other);
    set_color_depth(other);
    Bitmap expected = picture_by_hand(tree);
    EXPECT_TRUE(same_pixels(drawn.get(), expected.get()));
    set_color_depth(GetParam());
}

TEST_P(RasterTest, InkDrawnAgainInWhiteLeavesPaper)
{
    ASSERT_TRUE(validate("(a|b)&!(gama|delta)&c"));
    const TreePicture picture = picture_of_tree();
    Bitmap band = make_bitmap(picture.width, 37, white());
    for (int top : {0, 20, 100, 163, 300}) {
        const PixelRows rows = bitmap_pixel_rows(band.get());
        draw_picture_ink(rows, picture, test_glyphs(), 0, top, TONE_INK);
        draw_picture_ink(rows, picture, test_glyphs(), 0, top, TONE_PAPER);
        EXPECT_TRUE(area_is(band.get(), 0, 0, band->w - 1, band->h - 1, white())) << top;
    }
}

// The largest pictures a 509-character proposition allows, looked at through the window the
// screen shows at their far corner: 508 negations over one atom, whose leaf lies at y = 40,640,
// beyond a signed 16-bit value; and 255 atoms joined by '&', 25,500 x 20,420.
TEST_P(RasterTest, TheLargestPicturesShowTheirFarCorners)
{
    const std::string negations = std::string(508, '!') + "a";
    ASSERT_TRUE(validate(negations.c_str()));
    TreePicture picture = picture_of_tree();
    ASSERT_EQ(picture.width, 675);
    ASSERT_EQ(picture.height, 40740);
    Bitmap corner = window(picture, 0, 40140, 675, 600);
    EXPECT_TRUE(area_is(corner.get(), 20, 550, 79, 550, 0)) << "the leaf's box";
    EXPECT_TRUE(area_is(corner.get(), 20, 579, 79, 579, 0));
    EXPECT_TRUE(area_is(corner.get(), 50, 500, 50, 549, 0)) << "the last line";
    EXPECT_TRUE(area_is(corner.get(), 0, 580, 674, 599, white()));

    std::string chain = "a";
    for (int i = 1; i < 255; ++i)
        chain += "&a";
    ASSERT_TRUE(validate(chain.c_str()));
    picture = picture_of_tree();
    ASSERT_EQ(picture.width, 25500);
    ASSERT_EQ(picture.height, 20420);
    corner = window(picture, 24825, 19820, 675, 600);
    // The last leaf at (25400, 20320) and the line from its parent at (25350, 20240).
    EXPECT_TRUE(area_is(corner.get(), 595, 550, 654, 550, 0));
    EXPECT_TRUE(area_is(corner.get(), 595, 579, 654, 579, 0));
    EXPECT_EQ(getpixel(corner.get(), 575, 500), 0);
    EXPECT_TRUE(area_is(corner.get(), 175, 580, 674, 599, white()));
    Bitmap rule = window(picture, 24825, 30, 675, 1);
    EXPECT_TRUE(area_is(rule.get(), 0, 0, 674, 0, 0)) << "the rule spans the whole picture";
}

INSTANTIATE_AT_BOTH_DEPTHS(RasterTest);

} // namespace
