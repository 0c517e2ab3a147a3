// The values on the tree page: a left click on an atom's box cycles the atom through unknown, 1
// and 0, and every node's value is drawn where the picture's geometry puts it; a click anywhere
// else does nothing; the values stay while the picture is panned or the page is left, go when
// the proposition changes, and Export writes the picture as shown.
#include <allegro.h>

#include <cstring>
#include <string>

#include "app/ids.h"
#include "app/screen_geometry.h"
#include "model/valuation.h"
#include "picture/picture.h"
#include "resources/archive.h"
#include "tests/gui/expected_screen.h"
#include "tests/gui/gui_harness.h"
#include "tests/gui/gui_screens.h"

namespace {

const char SMALL[] = "a & (b | !c)"; // atoms a, b, c
const char WIDE[] = "a&b&c&d&e&f&g&h&i&j"; // 1000 pixels wide: the window pans 325 across

// Atom values by the atoms' order in the tree, first appearance first: "1" for 1, "0" for 0,
// "-" for unknown, one character an atom.
Valuation valuation_of(const char *atoms)
{
    Valuation v{};
    for (size_t k = 0; atoms[k] != '\0'; ++k)
        v.atoms[k] = atoms[k] == '1' ? VALUE_TRUE : atoms[k] == '0' ? VALUE_FALSE : VALUE_UNKNOWN;
    return v;
}

class LeafValues : public ProgramTest {
protected:
    void show_tree()
    {
        click(BUTTON_CENTRE_X, TREE_TAB_Y);
        ASSERT_TRUE(wait_until(tree_tab_pressed)) << "the tree page did not open";
        ASSERT_TRUE(park_pointer(780, 300, PAGE_TREE));
    }
    // The page area shows the window at (px, py) onto text's picture with the atoms' values
    // (valuation_of), the pointer parked over the panel.
    bool shows(const char *text, const char *atoms, int px, int py)
    {
        const Valuation v = valuation_of(atoms);
        if (expected_tree_picture(text, &v) == nullptr)
            return false;
        BITMAP *window = expected_tree_window(px, py);
        const bool shown = wait_until([&](const Screenshot &s) {
            return count_differences(s, window, 0, 0, PAGE_AREA_WIDTH - 1, PAGE_AREA_HEIGHT - 1) ==
                   0;
        });
        destroy_bitmap(window);
        if (!shown)
            keep_screenshot(screenshot(), std::string("values-") + atoms);
        return shown;
    }
    // Clicks the middle of the box of text's leaf name (its first one) with the window at
    // (px, py), then parks the pointer over the panel again.
    void click_leaf(const char *text, const char *name, int px, int py)
    {
        const TreePicture *picture = expected_tree_picture(text);
        ASSERT_NE(picture, nullptr);
        for (const PictureNode &node : picture->nodes) {
            if (node.kind != NODE_ATOM || strcmp(node.name, name) != 0)
                continue;
            const PictureRect &box = picture->boxes[static_cast<size_t>(node.box)];
            click((box.left + box.right) / 2 - px, (box.top + box.bottom) / 2 - py);
            ASSERT_TRUE(park_pointer(780, 300, PAGE_TREE));
            return;
        }
        FAIL() << "no leaf " << name;
    }
    // A right-button drag by dx across, in steps, from the page's middle, once the pan began.
    void pan_by(int dx, int steps)
    {
        ASSERT_TRUE(point_at(PAN_CENTRE_X, PAN_CENTRE_Y));
        send("mousedown 3");
        ASSERT_TRUE(wait_until([](const Screenshot &s) {
            return sprite_drawn_at(s, RES_PAN_CURSOR, PAN_CENTRE_X - 12, PAN_CENTRE_Y - 12);
        })) << "the pan did not begin";
        std::string moves;
        for (int i = 0; i < steps; i++)
            moves += " mousemove_relative -- " + std::to_string(dx / steps) + " 0 sleep 0.02";
        send(moves);
        send("mouseup 3");
        ASSERT_TRUE(park_pointer(780, 300, PAGE_TREE)) << "the pointer does not follow";
    }
};

// Each click takes one step of the cycle, and every node's value follows at once: c to 1 leaves
// the disjunction open, c to 0 decides it, a to 1 decides the whole formula and its header.
// Clicks on paper, on a connective's box and on the header change nothing: the next leaf's
// click shows only its own step. Export then writes what the page shows.
TEST_F(LeafValues, AClickOnALeafCyclesItsValueAndExportWritesThePictureAsShown)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(enter(SMALL));
    ASSERT_NO_FATAL_FAILURE(show_tree());
    EXPECT_TRUE(shows(SMALL, "---", 0, 0));
    const struct {
        const char *leaf;
        const char *atoms; // after the click
    } steps[] = {{"c", "--1"}, {"c", "--0"}, {"a", "1-0"}, {"c", "1--"}, {"c", "1-1"},
                 {"c", "1-0"}};
    for (const auto &step : steps) {
        SCOPED_TRACE(std::string("after a click on ") + step.leaf + ": " + step.atoms);
        ASSERT_NO_FATAL_FAILURE(click_leaf(SMALL, step.leaf, 0, 0));
        ASSERT_TRUE(shows(SMALL, step.atoms, 0, 0));
    }
    const TreePicture *picture = expected_tree_picture(SMALL);
    ASSERT_NE(picture, nullptr);
    const PictureRect &root = picture->boxes[static_cast<size_t>(picture->nodes[0].box)];
    const struct {
        int x, y;
    } elsewhere[] = {{600, 500},
                     {(root.left + root.right) / 2, (root.top + root.bottom) / 2},
                     {40, 12}};
    for (const auto &at : elsewhere) {
        click(at.x, at.y);
        ASSERT_TRUE(park_pointer(780, 300, PAGE_TREE));
    }
    ASSERT_NO_FATAL_FAILURE(click_leaf(SMALL, "b", 0, 0));
    EXPECT_TRUE(shows(SMALL, "110", 0, 0)) << "a click off the leaves changed a value";

    const std::string exported = work_dir + "/values.bmp";
    click(BUTTON_CENTRE_X, EXPORT_Y);
    ASSERT_TRUE(wait_until(
        [](const Screenshot &s) { return find_text(s, "Vyberte BMP subor pre export"); }));
    send("key --repeat 200 --delay 8 BackSpace");
    type_text(exported);
    press_key("Return");
    ASSERT_TRUE(wait_for_file(exported));
    const Valuation v = valuation_of("110");
    ASSERT_NE(expected_tree_picture(SMALL, &v), nullptr);
    const std::string expected = expected_tree_bmp();
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(wait_for([&] { return read_file(exported) == expected; }))
        << "the export is not the picture with its values";
    EXPECT_TRUE(program_running());
}

// The valuation outlives pans and a visit to the intro page, and goes with the proposition.
TEST_F(LeafValues, TheValuesStayWhilePannedAndGoWhenThePropositionChanges)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(enter(WIDE));
    ASSERT_NO_FATAL_FAILURE(show_tree());
    ASSERT_NO_FATAL_FAILURE(click_leaf(WIDE, "a", 0, 0));
    ASSERT_TRUE(shows(WIDE, "1", 0, 0));
    ASSERT_NO_FATAL_FAILURE(pan_by(600, 12)); // far more than 325
    ASSERT_TRUE(shows(WIDE, "1", 325, 0));
    ASSERT_NO_FATAL_FAILURE(click_leaf(WIDE, "e", 325, 0));
    ASSERT_TRUE(shows(WIDE, "1---1", 325, 0)) << "the click on the panned window's leaf";
    ASSERT_NO_FATAL_FAILURE(pan_by(-600, 12));
    EXPECT_TRUE(shows(WIDE, "1---1", 0, 0));
    click(BUTTON_CENTRE_X, INTRO_TAB_Y);
    ASSERT_TRUE(wait_until(intro_tab_pressed));
    ASSERT_NO_FATAL_FAILURE(show_tree());
    EXPECT_TRUE(shows(WIDE, "1---1", 0, 0)) << "the values went with the page";

    // Another proposition: the editor's field emptied and the new text typed.
    click(BUTTON_CENTRE_X, EDIT_Y);
    ASSERT_TRUE(wait_until(editor_shown));
    ASSERT_NO_FATAL_FAILURE(focus_field(WIDE));
    send("key --repeat 40 --delay 8 BackSpace");
    ASSERT_NO_FATAL_FAILURE(focus_field(""));
    type_text(SMALL);
    ASSERT_TRUE(wait_until([](const Screenshot &s) { return field_shows(s, SMALL); }));
    press_key("Return");
    ASSERT_TRUE(wait_until([](const Screenshot &s) {
        return intro_tab_pressed(s) && !editor_shown(s);
    }));
    ASSERT_NO_FATAL_FAILURE(show_tree());
    EXPECT_TRUE(shows(SMALL, "---", 0, 0)) << "the old values stayed with a new proposition";
}

} // namespace
