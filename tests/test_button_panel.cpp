// The button panel: hits, pressed state, limits, labels, centring, and what its changes repaint.
#include "app/button_panel.h"

#include <string>

#include "app/bevel_box.h"
#include "tests/draw_fixture.h"

namespace {

enum { PANEL_X = 685, PANEL_Y = 445, PANEL_W = 105, PANEL_H = 20 };

class ButtonPanelTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        panel.label_font = builtin_font();
        canvas_ = make_bitmap(800, 600, background());
    }

    int background() const { return makecol(20, 90, 200); }
    BITMAP *canvas() const { return canvas_.get(); }

    // The outer top-left shading tells a raised face (240) from a sunken one (126).
    bool looks_pressed(int x, int y) const
    {
        return getpixel(canvas(), x, y) == makecol(126, 126, 126);
    }
    bool looks_released(int x, int y) const
    {
        return getpixel(canvas(), x, y) == makecol(240, 240, 240);
    }

    // Paints over a button's whole box, so that a later repaint shows.
    void cover(int x, int y, int w, int h) const
    {
        rectfill(canvas(), x - 1, y - 1, x + w + 1, y + h + 1, background());
    }

    ButtonPanel panel{};

private:
    Bitmap canvas_;
};

TEST_P(ButtonPanelTest, HitsTheFaceInclusiveAndMissesTheOutline)
{
    add_button(panel, PANEL_X, PANEL_Y, PANEL_W, PANEL_H, "Info", 1);
    struct Probe {
        int x, y, id;
    };
    const Probe probes[] = {
        {685, 445, 1},  {790, 465, 1},  {737, 455, 1},  {684, 445, -1},
        {791, 445, -1}, {685, 466, -1}, {685, 444, -1}, {790, 466, -1},
    };
    for (const Probe &p : probes)
        EXPECT_EQ(button_at(panel, p.x, p.y), p.id) << "at (" << p.x << ", " << p.y << ")";
}

TEST_P(ButtonPanelTest, PressedButtonAnswersNothingEvenWhenALaterOneCoversThePoint)
{
    add_button(panel, 0, 0, 50, 50, "A", 100);
    add_button(panel, 10, 10, 50, 50, "B", 101);
    EXPECT_EQ(button_at(panel, 20, 20), 100);
    press_button(panel, canvas(), 100);
    EXPECT_EQ(button_at(panel, 20, 20), -1);
    EXPECT_EQ(button_at(panel, 55, 55), 101);
}

TEST_P(ButtonPanelTest, TwoButtonsWithOneIdArePressedTogether)
{
    add_button(panel, 10, 10, 40, 20, "A", 3);
    add_button(panel, 100, 10, 40, 20, "B", 3);
    add_button(panel, 200, 10, 40, 20, "C", 4);
    EXPECT_EQ(button_at(panel, 20, 20), 3);
    EXPECT_EQ(button_at(panel, 120, 20), 3);

    press_button(panel, canvas(), 3);
    EXPECT_EQ(panel.buttons[0].pressed, 1);
    EXPECT_EQ(panel.buttons[1].pressed, 1);
    EXPECT_EQ(panel.buttons[2].pressed, 0);
    EXPECT_TRUE(looks_pressed(10, 10));
    EXPECT_TRUE(looks_pressed(100, 10));
    EXPECT_EQ(getpixel(canvas(), 200, 10), background());
    EXPECT_EQ(button_at(panel, 20, 20), -1);
    EXPECT_EQ(button_at(panel, 120, 20), -1);
    EXPECT_EQ(button_at(panel, 220, 20), 4);
}

TEST_P(ButtonPanelTest, SixtyFifthButtonIsIgnored)
{
    for (int i = 0; i < MAX_BUTTONS; ++i)
        add_button(panel, static_cast<int16_t>(i * 10), 0, 8, 8, "b", i);
    const ButtonPanel before = panel;
    add_button(panel, 700, 500, 50, 50, "extra", 99);
    EXPECT_EQ(panel.count, MAX_BUTTONS);
    EXPECT_EQ(std::memcmp(&before, &panel, sizeof before), 0);
    EXPECT_EQ(button_at(panel, 710, 510), -1);
}

TEST_P(ButtonPanelTest, LongLabelIsCutToSixtyThreeCharactersInsideItsField)
{
    // The record after the first is marked, so that a copy running past the field shows.
    std::memset(&panel.buttons[1], 0xAB, sizeof panel.buttons[1]);
    const std::string label(100, 'x');
    add_button(panel, 0, 0, 10, 10, label.c_str(), 1);
    EXPECT_EQ(std::string(panel.buttons[0].label), label.substr(0, 63));
    const unsigned char *next = reinterpret_cast<const unsigned char *>(&panel.buttons[1]);
    for (size_t i = 0; i < sizeof panel.buttons[1]; ++i)
        ASSERT_EQ(next[i], 0xAB) << "byte " << i << " of the next record";

    const std::string exact(63, 'y');
    add_button(panel, 0, 0, 10, 10, exact.c_str(), 2);
    EXPECT_EQ(std::string(panel.buttons[1].label), exact);
}

TEST_P(ButtonPanelTest, AddedButtonIsReleasedAndKeepsItsSixteenBitGeometry)
{
    add_button(panel, -5, 32767, -1, 20, "Uvod", 100);
    const Button &b = panel.buttons[0];
    EXPECT_EQ(b.x, -5);
    EXPECT_EQ(b.y, 32767);
    EXPECT_EQ(b.w, -1);
    EXPECT_EQ(b.h, 20);
    EXPECT_EQ(b.pressed, 0);
    EXPECT_EQ(b.id, 100);
    EXPECT_STREQ(b.label, "Uvod");
    EXPECT_EQ(panel.count, 1);
}

TEST_P(ButtonPanelTest, ClearedPanelAnswersNothingAndDrawsNothing)
{
    add_button(panel, PANEL_X, PANEL_Y, PANEL_W, PANEL_H, "Info", 1);
    add_button(panel, 0, 0, 100, 100, "Uvod", 100);
    clear_buttons(panel);
    EXPECT_EQ(panel.count, 0);
    EXPECT_EQ(button_at(panel, 685, 445), -1);
    EXPECT_EQ(button_at(panel, 50, 50), -1);
    draw_buttons(panel, canvas());
    EXPECT_TRUE(area_is(canvas(), 0, 0, 799, 599, background()));
}

TEST_P(ButtonPanelTest, DrawButtonsShowsEachButtonInItsStateAndChangesNone)
{
    add_button(panel, 10, 10, 40, 20, "A", 1);
    add_button(panel, 100, 10, 40, 20, "B", 2);
    panel.buttons[1].pressed = 1;
    draw_buttons(panel, canvas());
    EXPECT_TRUE(looks_released(10, 10));
    EXPECT_TRUE(looks_pressed(100, 10));
    EXPECT_EQ(panel.buttons[0].pressed, 0);
    EXPECT_EQ(panel.buttons[1].pressed, 1);
}

TEST_P(ButtonPanelTest, PressAndReleaseRepaintOnlyTheButtonsWhoseStateChanges)
{
    add_button(panel, 10, 10, 40, 20, "A", 1);
    add_button(panel, 100, 10, 40, 20, "B", 2);
    draw_buttons(panel, canvas());

    // Nothing pressed: releasing draws nothing.
    cover(10, 10, 40, 20);
    cover(100, 10, 40, 20);
    release_buttons(panel, canvas());
    EXPECT_TRUE(area_is(canvas(), 0, 0, 799, 599, background()));

    press_button(panel, canvas(), 1);
    EXPECT_TRUE(looks_pressed(10, 10));
    EXPECT_EQ(getpixel(canvas(), 100, 10), background());

    // Pressing it again draws nothing; an id that no button has draws nothing either.
    cover(10, 10, 40, 20);
    press_button(panel, canvas(), 1);
    press_button(panel, canvas(), 77);
    EXPECT_TRUE(area_is(canvas(), 0, 0, 799, 599, background()));

    // Releasing repaints the pressed button only, raised.
    release_buttons(panel, canvas());
    EXPECT_TRUE(looks_released(10, 10));
    EXPECT_EQ(getpixel(canvas(), 100, 10), background());
    EXPECT_EQ(panel.buttons[0].pressed, 0);

    // The main loop's redraw with an unchanged page: the same tab released and pressed again.
    press_button(panel, canvas(), 2);
    release_buttons(panel, canvas());
    press_button(panel, canvas(), 2);
    EXPECT_TRUE(looks_pressed(100, 10));
    EXPECT_EQ(panel.buttons[1].pressed, 1);
}

// A pressed face is sunken with a white label, a released one raised with a black label; the
// label's top is at y + (h - text height) / 2, truncated toward zero, and it is centred on
// x + w / 2.
struct CentringCase {
    int font_height;
    int top_offset;
};

TEST_P(ButtonPanelTest, LabelIsCentredForFontsOfEightNineAndTwentyThreePixels)
{
    const CentringCase cases[] = {{8, 6}, {9, 5}, {23, -1}};
    for (const CentringCase &c : cases) {
        SCOPED_TRACE("font " + std::to_string(c.font_height) + " pixels high");
        FONT *solid = solid_font(c.font_height);
        clear_to_color(canvas(), background());
        draw_button(canvas(), solid, PANEL_X, PANEL_Y, PANEL_W, PANEL_H, "Strom", 1);
        // Five glyphs of 5 pixels: 25 pixels centred on 685 + 52 = 737.
        const int top = PANEL_Y + c.top_offset;
        const Extent label = {737 - 12, top, 737 + 12, top + c.font_height - 1};
        EXPECT_EQ(extent_of(canvas(), makecol(255, 255, 255), 0, 0, 799, 599), label);
        destroy_font(solid);
    }
}

TEST_P(ButtonPanelTest, ReleasedFaceIsRaisedWithABlackLabel)
{
    FONT *solid = solid_font(8);
    draw_button(canvas(), solid, PANEL_X, PANEL_Y, PANEL_W, PANEL_H, "Strom", 0);
    const Extent label = {725, 451, 749, 458};
    EXPECT_EQ(extent_of(canvas(), 0, PANEL_X, PANEL_Y, PANEL_X + PANEL_W, PANEL_Y + PANEL_H),
              label);
    EXPECT_TRUE(looks_released(PANEL_X, PANEL_Y));
    EXPECT_EQ(getpixel(canvas(), PANEL_X + 2, PANEL_Y + 2), makecol(168, 168, 168));
    destroy_font(solid);
}

// The panel's faces are drawn in the panel's own font, whatever the library's global font is.
TEST_P(ButtonPanelTest, PanelDrawsItsLabelsInItsOwnFont)
{
    FONT *solid = solid_font(8);
    panel.label_font = solid;
    add_button(panel, PANEL_X, PANEL_Y, PANEL_W, PANEL_H, "Strom", 1);
    draw_buttons(panel, canvas());
    const Extent label = {725, 451, 749, 458};
    EXPECT_EQ(extent_of(canvas(), 0, PANEL_X, PANEL_Y, PANEL_X + PANEL_W, PANEL_Y + PANEL_H),
              label);
    destroy_font(solid);
}

INSTANTIATE_AT_BOTH_DEPTHS(ButtonPanelTest);

} // namespace
