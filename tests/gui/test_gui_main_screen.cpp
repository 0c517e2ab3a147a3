// The main screen as a person meets it: start-up, the panel and the intro page, the pointer,
// the two ways out, the right button on the intro page, and where the archive comes from.
#include <allegro.h>

#include "resources/archive.h"
#include "tests/gui/expected_screen.h"
#include "tests/gui/gui_harness.h"

namespace {

class MainScreen : public GuiTest {};

BITMAP *archive_bitmap(int index)
{
    return static_cast<BITMAP *>(expected_archive()[index].dat);
}

TEST_F(MainScreen, ShowsThePanelTheIntroPageAndTheArrowPointer)
{
    ASSERT_NE(expected_archive(), nullptr);
    ASSERT_NO_FATAL_FAILURE(launch_main_screen()); // the pointer parked at (300, 300)
    BITMAP *expected = expected_main_screen(100);
    // The arrow's tip is its focus point.
    draw_sprite(expected, archive_bitmap(RES_ARROW_CURSOR), 300 - ARROW_FOCUS, 300 - ARROW_FOCUS);
    EXPECT_TRUE(wait_until([&](const Screenshot &s) {
        return count_differences(s, expected, 0, 0, 799, 599) == 0;
    }));
    Screenshot shot = screenshot();
    EXPECT_EQ(count_differences(shot, expected, 675, 0, 799, 599), 0)
        << "panel differs; see " << keep_screenshot(shot, "panel");
    EXPECT_EQ(count_differences(shot, expected, 0, 0, 674, 599), 0)
        << "page area or pointer differs; see " << keep_screenshot(shot, "page");
    destroy_bitmap(expected);
    EXPECT_TRUE(program_running());
}

TEST_F(MainScreen, QuitButtonEndsTheProgramWithStatusZero)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    click(737, 580);
    EXPECT_EQ(wait_exit(), 0);
}

TEST_F(MainScreen, EscapeEndsTheProgramWithStatusZero)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    press_key("Escape");
    EXPECT_EQ(wait_exit(), 0);
}

TEST_F(MainScreen, RightDragOnTheIntroPageChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_TRUE(park_pointer(200, 200));
    Screenshot before = screenshot();
    send("mousedown 3");
    // Still held: the arrow follows the pointer over the unchanged page; a pan would have
    // put the pan cursor at the centre and kept it there.
    EXPECT_TRUE(park_pointer(350, 300)) << keep_screenshot(screenshot(), "while-held");
    send("mouseup 3");
    ASSERT_TRUE(park_pointer(200, 200)) << keep_screenshot(screenshot(), "after-drag");
    int x = 0, y = 0;
    ASSERT_TRUE(pointer(x, y));
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 200);
    EXPECT_TRUE(same_pixels(screenshot(), before)) << keep_screenshot(screenshot(), "after");
    EXPECT_TRUE(program_running());
}

TEST_F(MainScreen, WithoutAnyArchiveItSaysSoAndExitsWithStatusZero)
{
    launch_recording_messages(VORN_PLAIN_PROGRAM);
    expect_fatal_message("Nemozem najst datovy subor!");
}

// Copies the deliberately different archive into the work folder as "Vorn.dat".
void place_other_archive(const std::string &dir)
{
    write_file(dir + "/Vorn.dat", read_file(VORN_OTHER_ARCHIVE));
}

TEST_F(MainScreen, TheAppendedArchiveWinsOverVornDatInTheWorkingFolder)
{
    ASSERT_NE(expected_archive(), nullptr);
    place_other_archive(work_dir);
    launch();
    ASSERT_TRUE(wait_for_main_screen());
    // Over the panel, off the page: the arrow is seen there before the page is compared.
    ASSERT_TRUE(park_pointer_after_start(700, 300)) << keep_screenshot(screenshot(), "park");
    EXPECT_TRUE(wait_until([](const Screenshot &s) { return differences_from_intro(s) == 0; }))
        << keep_screenshot(screenshot(), "intro");
}

TEST_F(MainScreen, WithoutAnAppendedArchiveVornDatIsRead)
{
    BITMAP *other_intro = other_intro_picture();
    ASSERT_NE(other_intro, nullptr);
    place_other_archive(work_dir);
    launch(VORN_PLAIN_PROGRAM);
    ASSERT_TRUE(wait_for_main_screen());
    ASSERT_TRUE(park_pointer_after_start(700, 300)) << keep_screenshot(screenshot(), "park");
    EXPECT_TRUE(wait_until([&](const Screenshot &s) {
        return differences_from_intro(s, other_intro) == 0;
    })) << "the intro page should come from the other archive";
    press_key("Escape");
    EXPECT_EQ(wait_exit(), 0);
}

} // namespace
