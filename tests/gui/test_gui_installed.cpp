// The program as the package installs it (VORN_INSTALLED_PROGRAM, unpacked from the .deb):
// started from an empty folder, it reads the archive appended to it, shows the whole main
// screen with the intro page, ends on Escape with status 0 and leaves the folder empty.
#include <dirent.h>

#include <allegro.h>

#include <string>
#include <vector>

#include "tests/gui/expected_screen.h"
#include "tests/gui/gui_harness.h"

namespace {

std::vector<std::string> entries(const std::string &dir)
{
    std::vector<std::string> names;
    DIR *d = opendir(dir.c_str());
    if (d == nullptr)
        return {"(cannot read " + dir + ")"};
    while (const dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != ".." && name != "program.log")
            names.push_back(name);
    }
    closedir(d);
    return names;
}

class InstalledProgram : public GuiTest {};

TEST_F(InstalledProgram, StartsFromAnEmptyFolderOnItsAppendedArchive)
{
    ASSERT_NE(expected_archive(), nullptr);
    ASSERT_EQ(entries(work_dir), std::vector<std::string>{});
    launch(VORN_INSTALLED_PROGRAM);
    ASSERT_TRUE(wait_for_main_screen()) << "no main screen; see " << work_dir << "/program.log";
    // The pointer over the panel's empty face, clear of the buttons and of the page.
    ASSERT_TRUE(park_pointer_after_start(780, 300)) << keep_screenshot(screenshot(), "park");
    BITMAP *expected = expected_main_screen(100);
    const bool whole_screen = wait_until([expected](const Screenshot &shot) {
        return count_differences(shot, expected, 0, 0, 799, 599, 12, 770, 290, 30, 40) == 0;
    });
    destroy_bitmap(expected);
    EXPECT_TRUE(whole_screen) << keep_screenshot(screenshot(), "start");
    press_key("Escape");
    EXPECT_EQ(wait_exit(), 0);
    EXPECT_EQ(entries(work_dir), std::vector<std::string>{});
}

} // namespace
