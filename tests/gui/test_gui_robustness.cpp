// The program against what it may be handed: damaged or wrong resource archives, as "Vorn.dat"
// and appended to the program, and loaded proposition files that no typed text could be.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/gui/expected_screen.h"
#include "tests/gui/gui_harness.h"
#include "tests/gui/gui_screens.h"

namespace {

const char MISSING_ARCHIVE[] = "Nemozem najst datovy subor!";

class Robustness : public GuiTest {
protected:
    // A copy of the program without its archive, with archive appended as the build appends
    // the real one.
    std::string program_with_appended(const std::string &archive)
    {
        const std::string program = work_dir + "/vorn-appended";
        write_file(program, read_file(VORN_PLAIN_PROGRAM));
        chmod(program.c_str(), 0755);
        const std::string command = std::string("exedat -007 ") + VORN_ARCHIVE_PASSWORD + " '" +
                                    program + "' '" + archive + "' >/dev/null 2>&1";
        EXPECT_EQ(system(command.c_str()), 0) << command;
        return program;
    }
};

std::string bad_archive(const std::string &name)
{
    return std::string(VORN_BAD_ARCHIVES) + "/" + name + ".dat";
}

// ---- Archives ---------------------------------------------------------------------------------

std::string archive_case_name(const ::testing::TestParamInfo<const char *> &param)
{
    std::string name = param.param;
    for (char &ch : name)
        if (ch == '-')
            ch = '_';
    return name;
}

class DamagedVornDat : public Robustness, public ::testing::WithParamInterface<const char *> {};

TEST_P(DamagedVornDat, IsRefusedWithTheMessageAndStatusZero)
{
    const std::string archive = bad_archive(GetParam());
    ASSERT_FALSE(read_file(archive).empty()) << archive << " is missing";
    write_file(work_dir + "/Vorn.dat", read_file(archive));
    launch_recording_messages(VORN_PLAIN_PROGRAM);
    ASSERT_NO_FATAL_FAILURE(expect_fatal_message(MISSING_ARCHIVE));
}

INSTANTIATE_TEST_SUITE_P(Archives, DamagedVornDat,
                         ::testing::Values("truncated", "truncated-early", "wrong-password",
                                           "four-objects", "bitmap-first", "font-without-ranges",
                                           "font-range-reversed", "intro-unknown-depth",
                                           "font-glyphs-past-chunk", "intro-pixels-past-chunk"),
                         archive_case_name);

class DamagedAppendedArchive : public Robustness,
                               public ::testing::WithParamInterface<const char *> {};

TEST_P(DamagedAppendedArchive, FallsBackToVornDat)
{
    BITMAP *other_intro = other_intro_picture();
    ASSERT_NE(other_intro, nullptr);
    const std::string program = program_with_appended(bad_archive(GetParam()));
    // The other archive's intro picture tells where the archive came from.
    write_file(work_dir + "/Vorn.dat", read_file(VORN_OTHER_ARCHIVE));
    launch(program);
    ASSERT_TRUE(wait_for_main_screen()) << keep_screenshot(screenshot(), "start");
    ASSERT_TRUE(park_pointer_after_start(700, 300)) << keep_screenshot(screenshot(), "park");
    EXPECT_TRUE(wait_until([&](const Screenshot &s) {
        return differences_from_intro(s, other_intro) == 0;
    })) << "the intro page should come from Vorn.dat";
    press_key("Escape");
    EXPECT_EQ(wait_exit(), 0);
}

TEST_P(DamagedAppendedArchive, WithoutVornDatGivesTheMessageAndStatusZero)
{
    launch_recording_messages(program_with_appended(bad_archive(GetParam())));
    ASSERT_NO_FATAL_FAILURE(expect_fatal_message(MISSING_ARCHIVE));
}

INSTANTIATE_TEST_SUITE_P(Archives, DamagedAppendedArchive,
                         ::testing::Values("truncated", "wrong-password", "font-without-ranges",
                                           "font-range-reversed"),
                         archive_case_name);

// ---- Loaded files -----------------------------------------------------------------------------

struct LoadedFile {
    const char *name;
    std::string line;
    bool validate_button; // "Validate" instead of Enter ("OK")
    const char *message;  // the second line of the box that validation shows
};

std::string repeated(char ch, int times)
{
    return std::string(static_cast<size_t>(times), ch);
}

void PrintTo(const LoadedFile &c, std::ostream *os)
{
    *os << c.name;
}

class OddLoadedFile : public Robustness, public ::testing::WithParamInterface<LoadedFile> {};

TEST_P(OddLoadedFile, ShowsTheEditorAndTheValidationMessageAndTheProgramGoesOn)
{
    const LoadedFile &c = GetParam();
    write_file(work_dir + "/odd.vrn", c.line + "\n");
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    click(BUTTON_CENTRE_X, LOAD_Y);
    ASSERT_TRUE(wait_until([](const Screenshot &s) {
        return find_text(s, "Vyberte subor pre nacitanie");
    })) << keep_screenshot(screenshot(), "selector");
    send("key --repeat 200 --delay 8 BackSpace");
    type_text(work_dir + "/odd.vrn");
    press_key("Return");
    ASSERT_TRUE(wait_until(editor_shown)) << keep_screenshot(screenshot(), "editor");

    if (c.validate_button)
        click(EDITOR_VALIDATE_X, EDITOR_VALIDATE_Y);
    else
        press_key("Return");
    EXPECT_TRUE(wait_until([&](const Screenshot &s) {
        return alert_shows(s, "Validator", c.message);
    })) << keep_screenshot(screenshot(), "message");
    press_key("o");
    EXPECT_TRUE(wait_until(editor_shown)) << keep_screenshot(screenshot(), "editor-again");
    EXPECT_TRUE(program_running());
    EXPECT_EQ(read_file(work_dir + "/odd.vrn"), c.line + "\n") << "loading changed the file";
}

INSTANTIATE_TEST_SUITE_P(
    Files, OddLoadedFile,
    ::testing::Values(
        LoadedFile{"deepest_509_characters", repeated('!', 508) + "a", true,
                   "Vyrok vyzera byt v poriadku."},
        LoadedFile{"509_letters", repeated('a', 509), false, "Chyba je pri 16. znaku vyroku."},
        LoadedFile{"509_bytes_of_255", repeated('\xff', 509), false,
                   "Chyba je pri 1. znaku vyroku."},
        LoadedFile{"bytes_from_128", "a&\xe1\x80|b", false, "Chyba je pri 3. znaku vyroku."},
        LoadedFile{"control_characters", "a\x01\x1b|b", false, "Chyba je pri 2. znaku vyroku."},
        LoadedFile{"tab", "a\t&b", false, "Chyba je pri 2. znaku vyroku."}),
    [](const ::testing::TestParamInfo<LoadedFile> &param) { return std::string(param.param.name); });

} // namespace
