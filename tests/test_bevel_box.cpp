// Pixel tests of the bevelled box: every style's shading, its corners, its interior, clipping.
#include "app/bevel_box.h"

#include "tests/draw_fixture.h"

namespace {

class BevelBoxTest : public DrawTest {
protected:
    // Letters of the pixel tables: K outline, L (240), N (134), F fill (168), D (66), M (126),
    // and . for a pixel that keeps what was there.
    int colour_of(char letter) const
    {
        switch (letter) {
        case 'K':
            return 0;
        case 'L':
            return makecol(240, 240, 240);
        case 'N':
            return makecol(134, 134, 134);
        case 'F':
            return makecol(168, 168, 168);
        case 'D':
            return makecol(66, 66, 66);
        case 'M':
            return makecol(126, 126, 126);
        default:
            return untouched();
        }
    }

    int untouched() const { return makecol(20, 90, 200); }
};

// The box at (10, 10), w 6, h 5, covers x 9..17 and y 9..16.
const char *const RAISED_FILLED[] = {
    "KKKKKKKKK", //
    "KLLLLLLMK", //
    "KLNNNNDMK", //
    "KLNFFFDMK", //
    "KLNFFFDMK", //
    "KLDDDDDMK", //
    "KMMMMMMMK", //
    "KKKKKKKKK", //
};

const char *const SUNKEN_FILLED[] = {
    "KKKKKKKKK", //
    "KMMMMMMLK", //
    "KMDDDDNLK", //
    "KMDFFFNLK", //
    "KMDFFFNLK", //
    "KMNNNNNLK", //
    "KLLLLLLLK", //
    "KKKKKKKKK", //
};

const char *const RAISED_EMPTY[] = {
    "KKKKKKKKK", //
    "KLLLLLLMK", //
    "KLNNNNDMK", //
    "KLN...DMK", //
    "KLN...DMK", //
    "KLDDDDDMK", //
    "KMMMMMMMK", //
    "KKKKKKKKK", //
};

const char *const SUNKEN_EMPTY[] = {
    "KKKKKKKKK", //
    "KMMMMMMLK", //
    "KMDDDDNLK", //
    "KMD...NLK", //
    "KMD...NLK", //
    "KMNNNNNLK", //
    "KLLLLLLLK", //
    "KKKKKKKKK", //
};

struct StyleCase {
    int8_t style;
    const char *const *table;
};

TEST_P(BevelBoxTest, PaintsTheTableOfEachStyleAndNothingAroundIt)
{
    const StyleCase cases[] = {
        {6, RAISED_FILLED},   {5, SUNKEN_FILLED},  {1, RAISED_EMPTY},  {0, SUNKEN_EMPTY},
        {7, SUNKEN_FILLED},   {11, SUNKEN_FILLED}, {127, SUNKEN_FILLED}, {-1, SUNKEN_EMPTY},
        {-128, SUNKEN_EMPTY}, {4, SUNKEN_EMPTY},
    };
    for (const StyleCase &c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        Bitmap bmp = make_bitmap(30, 30, untouched());
        draw_bevel_box(bmp.get(), 10, 10, 6, 5, c.style);

        Bitmap expected = make_bitmap(30, 30, untouched());
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 9; ++column)
                putpixel(expected.get(), 9 + column, 9 + row, colour_of(c.table[row][column]));
        EXPECT_TRUE(same_pixels(bmp.get(), expected.get()));
    }
}

// The frame of the side panel reaches x 801 and y 601 on an 800x600 bitmap: what lies outside
// is clipped, the rest is drawn as usual.
TEST_P(BevelBoxTest, PanelFrameIsClippedAtTheBitmapEdges)
{
    Bitmap bmp = make_bitmap(800, 600, untouched());
    draw_bevel_box(bmp.get(), 675, 0, 125, 600, BOX_FILLED_RAISED);

    Bitmap expected = make_bitmap(800, 600, untouched());
    for (int y = 0; y < 600; ++y) {
        for (int x = 674; x < 800; ++x) {
            char letter = 'F';
            if (x == 674)
                letter = 'K';
            else if (x == 675 || y == 0)
                letter = 'L';
            else if (x == 799 || y == 599)
                letter = 'D';
            else if (x == 676 || y == 1)
                letter = 'N';
            putpixel(expected.get(), x, y, colour_of(letter));
        }
    }
    EXPECT_TRUE(same_pixels(bmp.get(), expected.get()));
}

// Sums such as x + w + 1 are formed at 32 bits: a box whose right edge lies past 32767 runs
// on to the right instead of wrapping round to the left.
TEST_P(BevelBoxTest, SumsDoNotWrapAtSixteenBits)
{
    Bitmap bmp = make_bitmap(200, 40, untouched());
    draw_bevel_box(bmp.get(), 100, 10, 32767, 5, BOX_FILLED_RAISED);
    EXPECT_TRUE(area_is(bmp.get(), 0, 0, 98, 39, untouched()));
    EXPECT_TRUE(area_is(bmp.get(), 99, 9, 199, 9, 0));
    EXPECT_TRUE(area_is(bmp.get(), 100, 10, 199, 10, makecol(240, 240, 240)));
    EXPECT_TRUE(area_is(bmp.get(), 102, 12, 199, 13, makecol(168, 168, 168)));
    EXPECT_TRUE(area_is(bmp.get(), 101, 15, 199, 15, makecol(126, 126, 126)));
    EXPECT_TRUE(area_is(bmp.get(), 99, 16, 199, 16, 0));

    Bitmap corner = make_bitmap(40, 40, untouched());
    draw_bevel_box(corner.get(), 32760, 32760, 7, 7, BOX_FILLED_RAISED);
    EXPECT_TRUE(area_is(corner.get(), 0, 0, 39, 39, untouched()));
}

INSTANTIATE_AT_BOTH_DEPTHS(BevelBoxTest);

} // namespace
