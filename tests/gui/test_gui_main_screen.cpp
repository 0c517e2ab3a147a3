// The main screen as a person meets it: start-up, the panel and the intro page, the pointer,
// the two ways out, the right button on the intro page, and where the archive comes from.
#include <allegro.h>
#include <sys/stat.h>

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
    launch_main_screen();
    move(300, 300);
    pause(300);
    Screenshot shot = screenshot();
    BITMAP *expected = expected_main_screen(100);
    // The arrow's tip is its focus point (2, 2).
    draw_sprite(expected, archive_bitmap(RES_ARROW_CURSOR), 298, 298);

    EXPECT_EQ(count_differences(shot, expected, 675, 0, 799, 599), 0)
        << "panel differs; see " << keep_screenshot(shot, "panel");
    EXPECT_EQ(count_differences(shot, expected, 0, 0, 674, 599), 0)
        << "page area or pointer differs; see " << keep_screenshot(shot, "page");
    destroy_bitmap(expected);
    EXPECT_TRUE(program_running());
}

TEST_F(MainScreen, QuitButtonEndsTheProgramWithStatusZero)
{
    launch_main_screen();
    click(737, 580);
    EXPECT_EQ(wait_exit(), 0);
}

TEST_F(MainScreen, EscapeEndsTheProgramWithStatusZero)
{
    launch_main_screen();
    press_key("Escape");
    EXPECT_EQ(wait_exit(), 0);
}

TEST_F(MainScreen, RightDragOnTheIntroPageChangesNothing)
{
    launch_main_screen();
    move(200, 200);
    pause(200);
    Screenshot before = screenshot();
    xdotool("mousedown 3");
    for (int step = 1; step <= 5; step++) {
        move(200 + 30 * step, 200 + 20 * step);
        pause(60);
    }
    xdotool("mouseup 3");
    move(200, 200);
    pause(300);
    int x = 0, y = 0;
    ASSERT_TRUE(pointer(x, y));
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 200);
    Screenshot after = screenshot();
    int changed = 0;
    for (size_t i = 0; i < before.pixels.size(); i++)
        if (!near_colour(after.pixels[i], before.pixels[i].r, before.pixels[i].g,
                         before.pixels[i].b, 0))
            changed++;
    EXPECT_EQ(changed, 0) << keep_screenshot(after, "after-drag");
    EXPECT_TRUE(program_running());
}

TEST_F(MainScreen, WithoutAnyArchiveItSaysSoAndExitsWithStatusZero)
{
    // A wrapper records what the library hands to the system's message program, then shows it.
    std::string bin = work_dir + "/bin";
    mkdir(bin.c_str(), 0755);
    write_file(bin + "/xmessage",
               "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + work_dir + "/xmessage.args'\n"
               "exec /usr/bin/xmessage \"$@\"\n");
    chmod((bin + "/xmessage").c_str(), 0755);
    launch(VORN_PLAIN_PROGRAM, {"PATH=" + bin + ":" + getenv("PATH")});

    std::string search = "search --onlyvisible --class Xmessage";
    bool shown = false;
    for (int i = 0; i < 200 && !shown; i++) {
        shown = xdotool(search + " >/dev/null 2>&1") == 0;
        if (!shown)
            pause(50);
    }
    ASSERT_TRUE(shown) << "no message window appeared";
    EXPECT_NE(read_file(work_dir + "/xmessage.args").find("Nemozem najst datovy subor!"),
              std::string::npos);
    EXPECT_TRUE(program_running()) << "the program must wait for the message to be confirmed";
    xdotool(search + " | head -n 1 | xargs -I{} xdotool mousemove --window {} 10 10");
    pause(200);
    press_key("Return");
    EXPECT_EQ(wait_exit(15), 0);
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
    launch_main_screen();
    move(700, 300);
    pause(300);
    Screenshot shot = screenshot();
    EXPECT_EQ(differences_from_intro(shot), 0) << keep_screenshot(shot, "intro");
}

TEST_F(MainScreen, WithoutAnAppendedArchiveVornDatIsRead)
{
    ASSERT_NE(expected_archive(), nullptr);
    place_other_archive(work_dir);
    launch(VORN_PLAIN_PROGRAM);
    ASSERT_TRUE(wait_for_main_screen());
    move(700, 300);
    pause(300);
    Screenshot shot = screenshot();
    EXPECT_GT(differences_from_intro(shot), 10000)
        << "the intro page should come from the other archive; " << keep_screenshot(shot, "intro");
    press_key("Escape");
    EXPECT_EQ(wait_exit(), 0);
}

} // namespace
