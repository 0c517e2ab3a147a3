// A whole session of the program under valgrind's memcheck: start, edit and validate, a tall
// tree drawn twice, panned, saved, loaded and exported, then quit. The program's exit status is
// valgrind's: 0 only when no memory error was met and nothing was definitely or indirectly lost.
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "app/ids.h"
#include "tests/bmp_header.h"
#include "tests/gui/expected_screen.h"
#include "tests/gui/gui_harness.h"
#include "tests/gui/gui_screens.h"

namespace {

// valgrind makes the program some fifty times slower: every wait allows for that.
const double SLOW = 60;
const int MEMCHECK_ERROR_STATUS = 99;
const int TALL_NEGATIONS = 60;

class Memcheck : public ProgramTest {
protected:
    // The harness starts programs without arguments; a script in the work folder hands
    // valgrind its own.
    std::string write_memcheck_wrapper()
    {
        const std::string script = work_dir + "/memcheck.sh";
        write_file(script, std::string("#!/bin/sh\nexec /usr/bin/valgrind --tool=memcheck ") +
                               "--fair-sched=yes --suppressions='" + VORN_SOURCE_DIR +
                               "/tests/gui/library.supp' --error-exitcode=" +
                               std::to_string(MEMCHECK_ERROR_STATUS) +
                               " --leak-check=full --errors-for-leak-kinds=definite,indirect" +
                               " --log-file='" + work_dir + "/memcheck.log' '" + VORN_PROGRAM +
                               "'\n");
        chmod(script.c_str(), 0755);
        return script;
    }

    // What memcheck said, for the failure message.
    std::string memcheck_log() { return read_file(work_dir + "/memcheck.log"); }

    // Clicks a panel button, held long enough for the slowed loop, and waits for its effect.
    bool click_and_wait(int y, const std::function<bool(const Screenshot &)> &shown)
    {
        click(BUTTON_CENTRE_X, y, 1, 300);
        return wait_until(shown, SLOW);
    }

    // Opens the file selector of a panel button and confirms path in it.
    bool choose_in_selector(int button_y, const char *message, const std::string &path)
    {
        if (!click_and_wait(button_y, [&](const Screenshot &s) { return find_text(s, message); }))
            return false;
        send("key --repeat 200 --delay 30 BackSpace");
        send("type --delay 150 -- '" + path + "'");
        press_key("Return", 300);
        return true;
    }
};

TEST_F(Memcheck, AWholeSessionHasNoMemoryErrorAndLosesNothing)
{
    const std::string tall = std::string(TALL_NEGATIONS, '!') + "a";
    const std::string saved = work_dir + "/session.vrn";
    const std::string exported = work_dir + "/session.bmp";
    auto shot = [&](const char *label) { return keep_screenshot(screenshot(), label); };
    launch(write_memcheck_wrapper());
    ASSERT_TRUE(wait_for_main_screen(SLOW * 2)) << memcheck_log();
    ASSERT_TRUE(park_pointer_after_start(300, 300, 100, SLOW)) << shot("pointer-at-start");

    // Edit, validate with "Validate", then close with Enter.
    ASSERT_TRUE(click_and_wait(EDIT_Y, editor_shown)) << shot("editor");
    ASSERT_NO_FATAL_FAILURE(focus_field("", SLOW));
    // Slowly enough for the slowed program to take every key from the library's buffer.
    send("type --delay 150 -- '" + tall + "'");
    ASSERT_TRUE(wait_until([&](const Screenshot &s) { return field_focused(s, tall.c_str()); },
                           SLOW))
        << shot("typed");
    click(EDITOR_VALIDATE_X, EDITOR_VALIDATE_Y, 1, 300);
    ASSERT_TRUE(wait_until([](const Screenshot &s) {
        return alert_shows(s, "Validator", "Vyrok vyzera byt v poriadku.");
    }, SLOW)) << shot("validated");
    press_key("o", 300);
    ASSERT_TRUE(wait_until(editor_shown, SLOW));
    press_key("Return", 300);
    ASSERT_TRUE(wait_until([](const Screenshot &s) {
        return intro_tab_pressed(s) && !editor_shown(s);
    }, SLOW)) << shot("edited");

    // The tall tree drawn twice: "Strom", "Uvod", "Strom".
    ASSERT_TRUE(click_and_wait(TREE_TAB_Y, tree_tab_pressed)) << shot("tree");
    ASSERT_TRUE(click_and_wait(INTRO_TAB_Y, intro_tab_pressed)) << shot("intro");
    ASSERT_TRUE(click_and_wait(TREE_TAB_Y, tree_tab_pressed)) << shot("tree-again");

    // Pan down the picture with the right button: the rule under the header leaves the window.
    // Once the pan pointer stands at the centre, the pan has begun.
    ASSERT_TRUE(point_at(300, 300, SLOW)) << shot("before-pan");
    send("mousedown 3");
    ASSERT_TRUE(wait_until([](const Screenshot &s) { return pan_pointer_at_centre(s); }, SLOW))
        << shot("pan");
    for (int step = 0; step < 10; step++) {
        send("mousemove_relative -- 0 40");
        pause(300);
    }
    send("mouseup 3");
    EXPECT_TRUE(wait_until([](const Screenshot &s) {
        return near_colour(s.at(600, 30), 255, 255, 255);
    }, SLOW)) << shot("panned");
    ASSERT_TRUE(park_pointer(740, 300, PAGE_TREE, SLOW)) << shot("pointer");

    ASSERT_TRUE(choose_in_selector(SAVE_Y, "Vyberte subor pre ulozenie", saved)) << shot("save");
    ASSERT_TRUE(wait_until([](const Screenshot &s) {
        return tree_tab_pressed(s) && !find_text(s, "Vyberte subor pre ulozenie");
    }, SLOW)) << shot("saved");
    EXPECT_EQ(read_file(saved), tall + "\n");

    ASSERT_TRUE(choose_in_selector(LOAD_Y, "Vyberte subor pre nacitanie", saved)) << shot("load");
    ASSERT_TRUE(wait_until(editor_shown, SLOW)) << shot("loaded");
    press_key("Return", 300);
    ASSERT_TRUE(wait_until([](const Screenshot &s) {
        return intro_tab_pressed(s) && !editor_shown(s);
    }, SLOW)) << shot("load-accepted");

    ASSERT_TRUE(click_and_wait(TREE_TAB_Y, tree_tab_pressed)) << shot("tree-to-export");
    ASSERT_TRUE(choose_in_selector(EXPORT_Y, "Vyberte BMP subor pre export", exported))
        << shot("export");
    ASSERT_TRUE(wait_until([](const Screenshot &s) {
        return tree_tab_pressed(s) && !find_text(s, "Vyberte BMP subor pre export");
    }, SLOW)) << shot("exported");
    // The picture is put in place whole, by a rename, once it is written.
    ASSERT_TRUE(wait_for_file(exported, SLOW));
    int32_t width = 0, height = 0;
    bmp_size(read_file(exported), width, height);
    EXPECT_EQ(width, 675);
    EXPECT_EQ(height, TALL_NEGATIONS * 80 + 100);

    click(BUTTON_CENTRE_X, QUIT_Y, 1, 300);
    const int status = wait_exit(SLOW * 2);
    EXPECT_NE(status, MEMCHECK_ERROR_STATUS) << memcheck_log();
    EXPECT_EQ(status, 0) << memcheck_log();
}

} // namespace
