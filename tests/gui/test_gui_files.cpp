// Saving, loading and exporting through the library's real file selector, as a person does it.
#include <allegro.h>
#include <dirent.h>

#include "app/ids.h"
#include "picture/picture.h"
#include "tests/gui/expected_screen.h"
#include "tests/gui/gui_harness.h"
#include "tests/gui/gui_screens.h"

namespace {

class Files : public ProgramTest {
protected:
    void open_selector(int button_y, const char *message)
    {
        click(BUTTON_CENTRE_X, button_y);
        ASSERT_TRUE(wait_until([&](const Screenshot &s) { return find_text(s, message); }))
            << "no file selector saying " << message << "; " << keep_screenshot(screenshot(), "selector");
    }
    // Replaces the selector's path with path and confirms it.
    void choose(const std::string &path)
    {
        send("key --repeat 200 --delay 8 BackSpace");
        type_text(path);
        press_key("Return");
    }
    bool selector_offers(const std::string &path)
    {
        return wait_until([&](const Screenshot &s) { return find_text(s, path.c_str()); });
    }
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        DIR *d = opendir(work_dir.c_str());
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.' && std::string(e->d_name) != "program.log")
                names.push_back(e->d_name);
        closedir(d);
        return names;
    }
};

TEST_F(Files, SaveForcesTheVrnExtensionAndWritesOneLine)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(enter("a & (b | !c)"));
    ASSERT_NO_FATAL_FAILURE(open_selector(SAVE_Y, "Vyberte subor pre ulozenie"));
    choose(work_dir + "/saved.txt");
    // The file is put in place whole, by a rename, once it is written.
    EXPECT_TRUE(wait_for_file(work_dir + "/saved.vrn"));
    EXPECT_EQ(read_file(work_dir + "/saved.vrn"), "a & (b | !c)\n");
    EXPECT_EQ(files(), std::vector<std::string>{"saved.vrn"});
    ASSERT_TRUE(wait_until(main_screen_shown));
    // The next selectors start from that name.
    ASSERT_NO_FATAL_FAILURE(open_selector(LOAD_Y, "Vyberte subor pre nacitanie"));
    EXPECT_TRUE(selector_offers(work_dir + "/saved.vrn")) << keep_screenshot(screenshot(), "load");
    press_key("Escape");
    ASSERT_TRUE(wait_until(main_screen_shown));
    click(BUTTON_CENTRE_X, TREE_TAB_Y);
    ASSERT_TRUE(wait_until(tree_tab_pressed));
    ASSERT_NO_FATAL_FAILURE(open_selector(EXPORT_Y, "Vyberte BMP subor pre export"));
    EXPECT_TRUE(selector_offers(work_dir + "/saved.bmp")) << keep_screenshot(screenshot(), "export");
}

TEST_F(Files, TheFirstSelectorOffersVornInTheCurrentFolder)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(open_selector(SAVE_Y, "Vyberte subor pre ulozenie"));
    EXPECT_TRUE(selector_offers("Vorn.vrn")) << keep_screenshot(screenshot(), "save");
}

TEST_F(Files, LoadOpensTheEditorOnTheFileAndTheTreeFollows)
{
    ASSERT_NE(expected_tree_picture("x|y&z"), nullptr);
    write_file(work_dir + "/prepared.vrn", "x|y&z\r\nsecond line\n");
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(open_selector(LOAD_Y, "Vyberte subor pre nacitanie"));
    choose(work_dir + "/prepared");
    ASSERT_TRUE(wait_until(editor_shown));
    EXPECT_TRUE(wait_until([](const Screenshot &s) { return field_shows(s, "x|y&z"); }));
    press_key("Return");
    ASSERT_TRUE(wait_until(
        [](const Screenshot &s) { return intro_tab_pressed(s) && !editor_shown(s); }));
    click(BUTTON_CENTRE_X, TREE_TAB_Y);
    ASSERT_TRUE(wait_until(tree_tab_pressed));
    ASSERT_TRUE(park_pointer(780, 300, PAGE_TREE));
    BITMAP *window = expected_tree_window(0, 0);
    EXPECT_TRUE(wait_until([&](const Screenshot &s) {
        return count_differences(s, window, 0, 0, 674, 599) == 0;
    })) << keep_screenshot(screenshot(), "tree");
    destroy_bitmap(window);

    // A file saved with a UTF-8 byte-order mark loads as the text after it, which is valid.
    write_file(work_dir + "/marked.vrn", "\xEF\xBB\xBF" "a&b\r\n");
    ASSERT_NO_FATAL_FAILURE(open_selector(LOAD_Y, "Vyberte subor pre nacitanie"));
    choose(work_dir + "/marked.vrn");
    ASSERT_TRUE(wait_until(editor_shown));
    EXPECT_TRUE(wait_until([](const Screenshot &s) { return field_shows(s, "a&b"); }))
        << keep_screenshot(screenshot(), "marked");
    press_key("Return");
    EXPECT_TRUE(wait_until(
        [](const Screenshot &s) { return intro_tab_pressed(s) && !editor_shown(s); }))
        << keep_screenshot(screenshot(), "marked-accepted");
}

TEST_F(Files, ALoadThatCannotOpenItsFileSaysSoAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(open_selector(LOAD_Y, "Vyberte subor pre nacitanie"));
    choose(work_dir + "/missing.vrn");
    EXPECT_TRUE(wait_until([](const Screenshot &s) {
        return alert_shows(s, "Chyba", "Nemozem otvorit subor!");
    })) << keep_screenshot(screenshot(), "message");
    press_key("o");
    // The editor, had it opened, would hold the Info box back.
    EXPECT_TRUE(info_box_marker()) << keep_screenshot(screenshot(), "after-message");
    EXPECT_FALSE(editor_shown(screenshot()));
}

TEST_F(Files, ExportWritesTheWholePictureAsBmp)
{
    const char wide[] = "a&b&c&d&e&f&g&h&i&j";
    const TreePicture *picture = expected_tree_picture(wide);
    ASSERT_NE(picture, nullptr);
    BITMAP *expected = expected_tree_window(0, 0, picture->width, picture->height);
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(enter(wide));
    click(BUTTON_CENTRE_X, TREE_TAB_Y);
    ASSERT_TRUE(wait_until(tree_tab_pressed));
    ASSERT_NO_FATAL_FAILURE(open_selector(EXPORT_Y, "Vyberte BMP subor pre export"));
    choose(work_dir + "/picture.png");
    ASSERT_TRUE(wait_for_file(work_dir + "/picture.bmp"));
    EXPECT_EQ(files(), std::vector<std::string>{"picture.bmp"});
    BITMAP *saved = load_bmp((work_dir + "/picture.bmp").c_str(), nullptr);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->w, expected->w);
    ASSERT_EQ(saved->h, expected->h);
    int differences = 0;
    for (int y = 0; y < saved->h; y++)
        for (int x = 0; x < saved->w; x++)
            differences += getpixel(saved, x, y) != getpixel(expected, x, y);
    EXPECT_EQ(differences, 0);
    destroy_bitmap(saved);
    destroy_bitmap(expected);
}

TEST_F(Files, ExportOnTheIntroPageWarnsAndWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    click(BUTTON_CENTRE_X, EXPORT_Y);
    EXPECT_TRUE(wait_until([](const Screenshot &s) {
        return alert_shows(s, "Upozornenie", "Najprv vyberte obrazok, ktory chcete exportovat.");
    })) << keep_screenshot(screenshot(), "warning");
    press_key("o");
    ASSERT_TRUE(info_box_marker()) << keep_screenshot(screenshot(), "after-warning");
    EXPECT_TRUE(files().empty());
}

TEST_F(Files, ACancelledSelectorChangesNothingAndTheProgramGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(enter("a|b"));
    // Escape, held as a person holds it: the selector closes, the program stays.
    ASSERT_NO_FATAL_FAILURE(open_selector(SAVE_Y, "Vyberte subor pre ulozenie"));
    send("key --repeat 200 --delay 8 BackSpace");
    type_text(work_dir + "/typed.vrn");
    press_key("Escape");
    ASSERT_TRUE(wait_until(main_screen_shown));
    // The Cancel button. The selector opening again shows that the Escape did not end the
    // program.
    ASSERT_NO_FATAL_FAILURE(open_selector(SAVE_Y, "Vyberte subor pre ulozenie"));
    EXPECT_TRUE(program_running());
    EXPECT_TRUE(selector_offers("Vorn.vrn")) << "a cancelled selector keeps the old name";
    int cancel_x = 0, cancel_y = 0;
    ASSERT_TRUE(wait_until([&](const Screenshot &s) {
        return find_text(s, "Cancel", &cancel_x, &cancel_y);
    }));
    click(cancel_x + 10, cancel_y + 4);
    ASSERT_TRUE(wait_until(main_screen_shown));
    // Once the Info box has shown, the command that the selector belonged to has returned.
    EXPECT_TRUE(info_box_marker()) << keep_screenshot(screenshot(), "info");
    EXPECT_TRUE(program_running());
    EXPECT_TRUE(files().empty());
}

} // namespace
