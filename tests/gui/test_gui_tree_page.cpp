// The tree page as a person uses it: "Strom" shows the picture, the right button pans it within
// its bounds with the pan pointer, "Uvod" goes back, and the pressed tab does not answer.
#include <allegro.h>
#include <sys/stat.h>

#include "resources/archive.h"
#include "draw/tree_image.h"
#include "tests/gui/expected_screen.h"
#include "tests/gui/gui_harness.h"
#include "tests/gui/gui_screens.h"

namespace {

// Ten leaves in a chain: 1000 x 820 pixels, so the window pans 325 across and 220 down.
const char WIDE[] = "a&b&c&d&e&f&g&h&i&j";

class TreePage : public ProgramTest {
protected:
    void show_tree()
    {
        click(BUTTON_CENTRE_X, TREE_TAB_Y);
        ASSERT_TRUE(wait_until(tree_tab_pressed)) << "the tree page did not open";
    }
    // The page area shows tree_image from (px, py); the pointer is kept over the panel.
    bool window_at(int px, int py, double seconds = 10)
    {
        BITMAP *window = create_bitmap_ex(16, 675, 600);
        blit(tree_image, window, px, py, 0, 0, 675, 600);
        bool shown = wait_until(
            [&](const Screenshot &s) {
                return count_differences(s, window, 0, 0, 674, 599, 12, mouse_skip_x - 30,
                                         mouse_skip_y - 30, 60, 60) == 0;
            },
            seconds);
        destroy_bitmap(window);
        return shown;
    }
    void drag_right_button(int dx, int steps)
    {
        for (int i = 0; i < steps; i++) {
            xdotool("mousemove_relative -- " + std::to_string(dx) + " 0");
            pause(40);
        }
    }
    int mouse_skip_x = -100, mouse_skip_y = -100;
};

TEST_F(TreePage, StromShowsTheTopLeftOfTheTreePicture)
{
    ASSERT_NE(expected_tree_image("a & (b | !c)"), nullptr);
    launch_main_screen();
    enter("a & (b | !c)");
    show_tree();
    move(780, 300);
    EXPECT_TRUE(window_at(0, 0)) << keep_screenshot(screenshot(), "tree");
    click(BUTTON_CENTRE_X, INTRO_TAB_Y);
    EXPECT_TRUE(wait_until(intro_tab_pressed));
    EXPECT_TRUE(program_running());
}

TEST_F(TreePage, RightDragPansTheWideTreeAndStopsAtItsBounds)
{
    ASSERT_NE(expected_tree_image(WIDE), nullptr);
    ASSERT_EQ(tree_image->w, 1000);
    launch_main_screen();
    enter(WIDE);
    show_tree();
    move(337, 300);
    pause(100);
    mouse_skip_x = 337;
    mouse_skip_y = 300;
    xdotool("mousedown 3");
    pause(100);
    drag_right_button(60, 12); // far more than 325
    EXPECT_TRUE(window_at(325, 0)) << keep_screenshot(screenshot(), "right-bound");
    drag_right_button(-60, 12);
    EXPECT_TRUE(window_at(0, 0)) << keep_screenshot(screenshot(), "left-bound");
    drag_right_button(60, 2); // some way in, to see that the pressed tab keeps the pan
    xdotool("mouseup 3");
    pause(3000); // the library's relative mouse mode lasts a while after a pan
    Screenshot panned = screenshot();
    EXPECT_FALSE(window_at(0, 0, 0.5));
    click(BUTTON_CENTRE_X, TREE_TAB_Y);
    move(780, 300);
    pause(400);
    mouse_skip_x = mouse_skip_y = -100;
    // The panel with "Strom" pressed; the pointer over the panel is left out.
    BITMAP *panel = expected_main_screen(101);
    EXPECT_EQ(count_differences(screenshot(), panel, 675, 0, 799, 599, 12, 778, 298, 30, 30), 0);
    destroy_bitmap(panel);
    EXPECT_FALSE(window_at(0, 0, 0.5)) << "a click on the pressed tab must not rebuild the page";
}

TEST_F(TreePage, TheRightButtonShowsThePanPointerAtTheCentreUntilReleased)
{
    ASSERT_NE(expected_tree_image("a & (b | !c)"), nullptr);
    launch_main_screen();
    enter("a & (b | !c)");
    show_tree();
    move(100, 100);
    pause(200);
    xdotool("mousedown 3");
    pause(400);
    // The pointer the program draws jumps to the centre of the page as the pan cursor.
    BITMAP *expected = create_bitmap_ex(16, 800, 600);
    blit(tree_image, expected, 0, 0, 0, 0, 675, 600);
    draw_sprite(expected,
                static_cast<BITMAP *>(expected_archive()[RES_PAN_CURSOR].dat), 337 - 12, 300 - 12);
    EXPECT_EQ(count_differences(screenshot(), expected, 287, 250, 387, 350), 0)
        << keep_screenshot(screenshot(), "pan-pointer");
    xdotool("mouseup 3");
    pause(400);
    blit(tree_image, expected, 0, 0, 0, 0, 675, 600);
    draw_sprite(expected,
                static_cast<BITMAP *>(expected_archive()[RES_ARROW_CURSOR].dat), 337 - 2, 300 - 2);
    EXPECT_EQ(count_differences(screenshot(), expected, 287, 250, 387, 350), 0)
        << keep_screenshot(screenshot(), "arrow-pointer");
    destroy_bitmap(expected);
}

TEST_F(TreePage, AHeldLeftButtonOnStromOpensThePageOnce)
{
    ASSERT_NE(expected_tree_image(WIDE), nullptr);
    launch_main_screen();
    enter(WIDE);
    click(BUTTON_CENTRE_X, TREE_TAB_Y, 1, 1500);
    move(780, 300);
    EXPECT_TRUE(wait_until(tree_tab_pressed));
    EXPECT_TRUE(window_at(0, 0));
    EXPECT_TRUE(program_running());
}

TEST_F(TreePage, TheEmptyPropositionShowsTheBareHeader)
{
    ASSERT_NE(expected_archive(), nullptr);
    launch_main_screen();
    show_tree();
    // Nothing validated yet: a white picture with "Vyrok: " and the rule on row 30.
    move(780, 300);
    pause(300);
    Screenshot shot = screenshot();
    EXPECT_TRUE(find_text(shot, "Vyrok:", nullptr, nullptr, 0, 0, 200, 29));
    for (int x = 0; x < 675; x += 37)
        EXPECT_TRUE(near_colour(shot.at(x, 30), 0, 0, 0)) << x;
    EXPECT_TRUE(near_colour(shot.at(337, 300), 255, 255, 255));
}

} // namespace

namespace {

class FailedTree : public ProgramTest {};

// 255 atoms joined by '&' make a picture of about a gigabyte; with the program's address space
// capped below that, the picture cannot be made and the page falls back with its message.
TEST_F(FailedTree, APictureThatCannotBeMadeIsReportedAndTheIntroPageStays)
{
    std::string chain = "a";
    for (int i = 1; i < 255; i++)
        chain += "&a";
    write_file(work_dir + "/chain.vrn", chain + "\n");
    write_file(work_dir + "/capped", std::string("#!/bin/sh\nulimit -v 700000\nexec '") +
                                         VORN_PROGRAM + "'\n");
    chmod((work_dir + "/capped").c_str(), 0755);
    launch(work_dir + "/capped");
    ASSERT_TRUE(wait_for_main_screen());

    click(BUTTON_CENTRE_X, LOAD_Y);
    ASSERT_TRUE(wait_until([](const Screenshot &s) {
        return find_text(s, "Vyberte subor pre nacitanie");
    }));
    xdotool("key --repeat 200 --delay 8 BackSpace");
    type_text(work_dir + "/chain.vrn");
    press_key("Return");
    ASSERT_TRUE(wait_until(editor_shown));
    press_key("Return");
    ASSERT_TRUE(wait_until([](const Screenshot &s) { return !editor_shown(s); }));

    for (const char *key : {"o", "Escape"}) {
        SCOPED_TRACE(key);
        click(BUTTON_CENTRE_X, TREE_TAB_Y);
        EXPECT_TRUE(wait_until([](const Screenshot &s) {
            return alert_shows(s, "Generator stromu", "Nepodarilo sa vygenerovat strom.") &&
                   find_text(s, "Jedna sa o chybu v programe!");
        })) << keep_screenshot(screenshot(), "message");
        press_key(key);
        EXPECT_TRUE(wait_until(intro_tab_pressed));
        pause(500);
        EXPECT_TRUE(program_running());
    }
    // The export that follows has no picture to write.
    click(BUTTON_CENTRE_X, EXPORT_Y);
    EXPECT_TRUE(wait_until([](const Screenshot &s) { return alert_shows(s, "Upozornenie"); }));
}

} // namespace
