// The tree page as a person uses it: "Strom" shows the picture, the right button pans it within
// its bounds with the pan pointer, "Uvod" goes back, and the pressed tab does not answer; the
// largest picture a proposition gives shows, pans to its far corner and exports whole; and a
// picture or an export band that cannot be made is reported.
#include <allegro.h>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/ids.h"
#include "app/screen_geometry.h"
#include "picture/picture.h"
#include "resources/archive.h"
#include "tests/gui/expected_screen.h"
#include "tests/gui/gui_harness.h"
#include "tests/gui/gui_screens.h"

namespace {

// Ten leaves in a chain: 1000 x 820 pixels, so the window pans 325 across and 220 down.
const char WIDE[] = "a&b&c&d&e&f&g&h&i&j";

// 255 atoms joined by '&': 25,500 x 20,420 pixels, the largest picture of all.
std::string largest_proposition()
{
    std::string text = "a";
    for (int i = 1; i < 255; i++)
        text += "&a";
    return text;
}

class TreePage : public ProgramTest {
protected:
    void show_tree()
    {
        click(BUTTON_CENTRE_X, TREE_TAB_Y);
        ASSERT_TRUE(wait_until(tree_tab_pressed)) << "the tree page did not open";
        // Over the panel, out of the page's way; once the arrow is there, the page is shown.
        ASSERT_TRUE(park_pointer(780, 300, PAGE_TREE));
    }
    // The page area shows the picture from (px, py); the pointer's square is left out.
    bool window_at(int px, int py)
    {
        BITMAP *window = expected_tree_window(px, py);
        const bool shown =
            wait_until([&](const Screenshot &s) { return window_matches(s, window); });
        destroy_bitmap(window);
        return shown;
    }
    bool window_matches(const Screenshot &shot, BITMAP *window) const
    {
        return count_differences(shot, window, 0, 0, 674, 599, 12, mouse_skip_x - 30,
                                 mouse_skip_y - 30, 60, 60) == 0;
    }
    // The pan pointer at the centre of the page over the window at the picture's top-left,
    // where every pan starts: the right button is held over the page and the pan has begun.
    bool pan_pointer_shown()
    {
        BITMAP *expected = expected_tree_window(0, 0, 800, 600);
        draw_sprite(expected, static_cast<BITMAP *>(expected_archive()[RES_PAN_CURSOR].dat),
                    PAN_CENTRE_X - 12, PAN_CENTRE_Y - 12);
        const bool shown = wait_until([&](const Screenshot &s) {
            return count_differences(s, expected, PAN_CENTRE_X - 50, PAN_CENTRE_Y - 50,
                                     PAN_CENTRE_X + 50, PAN_CENTRE_Y + 50) == 0;
        });
        destroy_bitmap(expected);
        return shown;
    }
    // Holds the right button over the page and waits until the pan has begun: moves made
    // before that do not count.
    void start_pan()
    {
        ASSERT_TRUE(point_at(PAN_CENTRE_X, PAN_CENTRE_Y));
        send("mousedown 3");
        ASSERT_TRUE(pan_pointer_shown()) << "the pan did not begin";
        mouse_skip_x = PAN_CENTRE_X;
        mouse_skip_y = PAN_CENTRE_Y;
    }
    // Relative moves of the held mouse, paced for the library, in one xdotool run. The library
    // puts the X pointer back to the middle of the screen on only half of the moves, so a step
    // must be small enough that four in a row stay on the screen.
    void drag(int dx, int dy, int steps)
    {
        std::string moves;
        for (int i = 0; i < steps; i++)
            moves += " mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(dy) +
                     " sleep 0.02";
        send(moves);
    }
    // Loads path through "Nahrat" and the file selector, and closes the editor with Enter.
    void load(const std::string &path)
    {
        click(BUTTON_CENTRE_X, LOAD_Y);
        ASSERT_TRUE(wait_until([](const Screenshot &s) {
            return find_text(s, "Vyberte subor pre nacitanie");
        }));
        send("key --repeat 200 --delay 8 BackSpace");
        type_text(path);
        press_key("Return");
        ASSERT_TRUE(wait_until(editor_shown));
        press_key("Return");
        ASSERT_TRUE(wait_until([](const Screenshot &s) {
            return intro_tab_pressed(s) && !editor_shown(s);
        }));
    }
    // Exports through "Export" and the file selector to path.
    void export_to(const std::string &path)
    {
        click(BUTTON_CENTRE_X, EXPORT_Y);
        ASSERT_TRUE(wait_until([](const Screenshot &s) {
            return find_text(s, "Vyberte BMP subor pre export");
        }));
        send("key --repeat 200 --delay 8 BackSpace");
        type_text(path);
        press_key("Return");
    }
    int mouse_skip_x = -100, mouse_skip_y = -100;
};

TEST_F(TreePage, StromShowsTheTopLeftOfTheTreePicture)
{
    ASSERT_NE(expected_tree_picture("a & (b | !c)"), nullptr);
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(enter("a & (b | !c)"));
    ASSERT_NO_FATAL_FAILURE(show_tree());
    EXPECT_TRUE(window_at(0, 0));
    click(BUTTON_CENTRE_X, INTRO_TAB_Y);
    EXPECT_TRUE(wait_until(intro_tab_pressed));
    EXPECT_TRUE(program_running());
}

TEST_F(TreePage, RightDragPansTheWideTreeAndStopsAtItsBounds)
{
    const TreePicture *picture = expected_tree_picture(WIDE);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width, 1000);
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(enter(WIDE));
    ASSERT_NO_FATAL_FAILURE(show_tree());
    ASSERT_NO_FATAL_FAILURE(start_pan());
    drag(60, 0, 12); // far more than 325
    EXPECT_TRUE(window_at(325, 0));
    drag(-60, 0, 12);
    EXPECT_TRUE(window_at(0, 0));
    drag(60, 0, 2); // some way in, to see that the pressed tab keeps the pan
    send("mouseup 3");
    ASSERT_TRUE(park_pointer(780, 300, PAGE_TREE)) << "the pointer does not follow";
    // The arrow over the panel shows that the loop has shown the last step of the pan.
    const Screenshot panned = screenshot();
    BITMAP *top_left = expected_tree_window(0, 0);
    EXPECT_FALSE(window_matches(panned, top_left)) << keep_screenshot(panned, "panned");
    destroy_bitmap(top_left);
    click(BUTTON_CENTRE_X, TREE_TAB_Y);
    // The marker: "Info" shows its box only once the click on the pressed tab was handled.
    click(BUTTON_CENTRE_X, INFO_Y);
    ASSERT_TRUE(wait_until([](const Screenshot &s) {
        return alert_shows(s, "Informacie o programe");
    }));
    press_key("o");
    // The page area as it was before the click (a rebuilt page would be back at (0, 0)), and
    // the panel with "Strom" pressed once the pointer is over it again.
    ASSERT_TRUE(park_pointer(780, 300, PAGE_TREE));
    BITMAP *panel = expected_main_screen(PAGE_TREE);
    EXPECT_TRUE(wait_until([&](const Screenshot &s) {
        for (int y = 0; y < 600; y++)
            for (int x = 0; x < 675; x++)
                if (!near_colour(s.at(x, y), panned.at(x, y).r, panned.at(x, y).g,
                                 panned.at(x, y).b, 0))
                    return false;
        return count_differences(s, panel, 675, 0, 799, 599, 12, 778, 298, 30, 30) == 0;
    })) << "a click on the pressed tab must not rebuild the page";
    destroy_bitmap(panel);
}

TEST_F(TreePage, TheRightButtonShowsThePanPointerAtTheCentreUntilReleased)
{
    ASSERT_NE(expected_tree_picture("a & (b | !c)"), nullptr);
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(enter("a & (b | !c)"));
    ASSERT_NO_FATAL_FAILURE(show_tree());
    ASSERT_TRUE(point_at(100, 100));
    send("mousedown 3");
    // The pointer the program draws jumps to the centre of the page as the pan cursor.
    EXPECT_TRUE(pan_pointer_shown());
    send("mouseup 3");
    BITMAP *expected = expected_tree_window(0, 0, 800, 600);
    draw_sprite(expected, static_cast<BITMAP *>(expected_archive()[RES_ARROW_CURSOR].dat),
                PAN_CENTRE_X - 2, PAN_CENTRE_Y - 2);
    EXPECT_TRUE(wait_until([&](const Screenshot &s) {
        return count_differences(s, expected, PAN_CENTRE_X - 50, PAN_CENTRE_Y - 50,
                                 PAN_CENTRE_X + 50, PAN_CENTRE_Y + 50) == 0;
    })) << "the arrow did not come back at the centre";
    destroy_bitmap(expected);
}

TEST_F(TreePage, AHeldLeftButtonOnStromOpensThePageOnce)
{
    ASSERT_NE(expected_tree_picture(WIDE), nullptr);
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(enter(WIDE));
    click(BUTTON_CENTRE_X, TREE_TAB_Y, 1, 1500);
    EXPECT_TRUE(park_pointer(780, 300, PAGE_TREE));
    EXPECT_TRUE(window_at(0, 0));
    EXPECT_TRUE(program_running());
}

TEST_F(TreePage, TheEmptyPropositionShowsTheBareHeader)
{
    ASSERT_NE(expected_archive(), nullptr);
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(show_tree());
    // Nothing validated yet: a white picture with "Vyrok: " and the rule on row 30.
    EXPECT_TRUE(wait_until([](const Screenshot &s) {
        for (int x = 0; x < 675; x += 37)
            if (!near_colour(s.at(x, 30), 0, 0, 0))
                return false;
        return find_text(s, "Vyrok:", nullptr, nullptr, 0, 0, 200, 29) &&
               near_colour(s.at(337, 300), 255, 255, 255);
    })) << keep_screenshot(screenshot(), "bare");
}

// The largest picture, loaded from a file: the page shows its top-left at once, a long drag
// brings its far corner, and Export writes the bytes vorn-render writes for it.
TEST_F(TreePage, TheLargestPictureShowsPansToItsFarCornerAndExportsWhole)
{
    const std::string text = largest_proposition();
    const TreePicture *picture = expected_tree_picture(text.c_str());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width, 25500);
    ASSERT_EQ(picture->height, 20420);
    write_file(work_dir + "/chain.vrn", text + "\n");
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(load(work_dir + "/chain.vrn"));
    ASSERT_NO_FATAL_FAILURE(show_tree());
    EXPECT_TRUE(window_at(0, 0));

    ASSERT_NO_FATAL_FAILURE(start_pan());
    // The drag goes on, in bursts, until the window rests at the far corner, some 25,000
    // pixels across and 20,000 down, as a person drags on until the corner shows: how far a
    // burst takes the window depends on how much motion the library drops after each time it
    // puts the X pointer back to the middle.
    BITMAP *corner = expected_tree_window(25500 - 675, 20420 - 600);
    for (int burst = 0; burst < 40 && !window_matches(screenshot(), corner); burst++)
        drag(90, 72, 40);
    EXPECT_TRUE(wait_until([&](const Screenshot &s) { return window_matches(s, corner); }))
        << "the window did not reach the far corner";
    destroy_bitmap(corner);
    send("mouseup 3");

    ASSERT_TRUE(park_pointer(780, 300, PAGE_TREE)) << "the pointer does not follow";
    // 1.5 GB twice would load the disk of a machine that runs the other tests at the same time:
    // the export and vorn-render's picture go into named pipes, read by cksum (CRC and size),
    // which the program and vorn-render write like any device, in place.
    const std::string exported = work_dir + "/chain.bmp", rendered = work_dir + "/rendered.bmp";
    ASSERT_EQ(mkfifo(exported.c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(rendered.c_str(), 0644), 0);
    for (const std::string &pipe : {exported, rendered})
        ASSERT_EQ(system(("timeout 120 cksum <'" + pipe + "' >'" + pipe + ".sum' &").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(export_to(exported));
    ASSERT_EQ(system(("'" + std::string(VORN_RENDER) + "' -o '" + rendered + "' -f '" + work_dir +
                      "/chain.vrn' >/dev/null")
                         .c_str()),
              0);
    auto sum_of = [](const std::string &pipe) { return read_file(pipe + ".sum"); };
    ASSERT_TRUE(wait_until(
        [&](const Screenshot &) {
            return sum_of(exported).find('\n') != std::string::npos &&
                   sum_of(rendered).find('\n') != std::string::npos;
        },
        120));
    EXPECT_EQ(sum_of(exported), sum_of(rendered))
        << "the export is not the picture vorn-render writes";
    EXPECT_NE(sum_of(rendered).find(" 1562130054\n"), std::string::npos) << sum_of(rendered);
    EXPECT_TRUE(program_running());
}

// The largest export, stopped by SIGTERM once its temporary file is there and growing: the
// temporary file goes, then the library's own handler restores the screen and ends the program
// by that very signal; the old picture stays whole.
TEST_F(TreePage, ASigtermDuringTheLargestExportLeavesTheOldPictureAndNoTemporaryFile)
{
    write_file(work_dir + "/chain.vrn", largest_proposition() + "\n");
    write_file(work_dir + "/chain.bmp", "old picture");
    launch_main_screen();
    load(work_dir + "/chain.vrn");
    show_tree();
    ASSERT_TRUE(park_pointer(780, 300, PAGE_TREE)) << "the pointer does not follow";
    export_to(work_dir + "/chain.bmp");
    auto temporary_size = [&]() -> long {
        DIR *d = opendir(work_dir.c_str());
        long size = -1;
        while (dirent *e = d != nullptr ? readdir(d) : nullptr) {
            struct stat info;
            if (std::string(e->d_name).rfind("chain.bmp.tmp", 0) == 0 &&
                stat((work_dir + "/" + e->d_name).c_str(), &info) == 0)
                size = static_cast<long>(info.st_size);
        }
        if (d != nullptr)
            closedir(d);
        return size;
    };
    long seen = -1;
    EXPECT_TRUE(wait_until(
        [&](const Screenshot &) {
            const long size = temporary_size();
            const bool growing = seen > 0 && size > seen;
            seen = std::max(seen, size);
            return growing;
        },
        60))
        << "no temporary file of the export grew";
    signal_program(SIGTERM);
    EXPECT_EQ(wait_end_signal(30), SIGTERM);
    std::vector<std::string> left;
    DIR *d = opendir(work_dir.c_str());
    while (dirent *e = d != nullptr ? readdir(d) : nullptr) {
        if (e->d_name[0] != '.')
            left.push_back(e->d_name);
    }
    if (d != nullptr)
        closedir(d);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"chain.bmp", "chain.vrn", "program.log"}));
    EXPECT_EQ(read_file(work_dir + "/chain.bmp"), "old picture");
}

// A build of the program that cannot have what VORN_REFUSE names: the memory of the tree
// picture, or the bands of an export.
class FailedTree : public TreePage {
protected:
    void launch_refusing(const char *which)
    {
        write_file(work_dir + "/Vorn.dat", read_file(VORN_ARCHIVE));
        launch(VORN_REFUSING_PROGRAM, {std::string("VORN_REFUSE=") + which});
        ASSERT_TRUE(wait_for_main_screen());
        ASSERT_TRUE(park_pointer_after_start(300, 300)) << "the pointer did not follow";
    }
    static bool tree_failure_shown(const Screenshot &s)
    {
        return alert_shows(s, "Generator stromu", "Nepodarilo sa vygenerovat strom.") &&
               find_text(s, "Jedna sa o chybu v programe!");
    }
};

TEST_F(FailedTree, APictureThatCannotBeMadeIsReportedAndTheIntroPageStays)
{
    ASSERT_NO_FATAL_FAILURE(launch_refusing("picture"));
    ASSERT_NO_FATAL_FAILURE(enter("a & b"));
    for (const char *key : {"o", "Escape"}) {
        SCOPED_TRACE(key);
        click(BUTTON_CENTRE_X, TREE_TAB_Y);
        EXPECT_TRUE(wait_until(tree_failure_shown)) << keep_screenshot(screenshot(), "message");
        press_key(key);
        EXPECT_TRUE(wait_until([](const Screenshot &s) {
            return intro_tab_pressed(s) && !tree_failure_shown(s);
        }));
        EXPECT_TRUE(program_running());
    }
    // The export that follows has no picture to write.
    click(BUTTON_CENTRE_X, EXPORT_Y);
    EXPECT_TRUE(wait_until([](const Screenshot &s) { return alert_shows(s, "Upozornenie"); }));
}

TEST_F(FailedTree, AnExportWhoseBandCannotBeMadeIsReportedAndWritesNothing)
{
    // Wider than the window, so that its bands are not of the window's size.
    ASSERT_NE(expected_tree_picture(WIDE), nullptr);
    ASSERT_NO_FATAL_FAILURE(launch_refusing("band"));
    ASSERT_NO_FATAL_FAILURE(enter(WIDE));
    ASSERT_NO_FATAL_FAILURE(show_tree());
    ASSERT_TRUE(window_at(0, 0));
    ASSERT_NO_FATAL_FAILURE(export_to(work_dir + "/tree.bmp"));
    EXPECT_TRUE(wait_until(tree_failure_shown)) << keep_screenshot(screenshot(), "message");
    press_key("o");
    EXPECT_TRUE(wait_until([](const Screenshot &s) {
        return tree_tab_pressed(s) && !tree_failure_shown(s);
    }));
    struct stat info;
    EXPECT_NE(stat((work_dir + "/tree.bmp").c_str(), &info), 0) << "a picture was written";
    EXPECT_TRUE(program_running());
}

} // namespace
