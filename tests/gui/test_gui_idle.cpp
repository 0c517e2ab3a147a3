// The main loop at rest: a press that begins and ends while it naps is still seen, a press made
// while a dialog is open is the dialog's, and a dialog's traces are cleaned by the next frame,
// so the screen after it is the screen before it.
#include <functional>
#include <string>

#include "tests/gui/expected_screen.h"
#include "tests/gui/gui_harness.h"
#include "tests/gui/gui_screens.h"

namespace {

// How long the loop is left resting before a short press.
const int REST_MS = 300;

class AtRest : public ProgramTest {
protected:
    // Press and release at once, in one xdotool run: both reach the library before the loop
    // wakes from its rest, so no pass ever sees the button or key down.
    void tap_button() { send("click 1"); }
    void tap_key(const std::string &keysym) { send("key " + keysym); }
};

bool info_box_shown(const Screenshot &shot)
{
    return alert_shows(shot, "Informacie o programe", "Na tejto sekcii sa stale pracuje.");
}

TEST_F(AtRest, AShortClickOnAButtonIsSeen)
{
    const struct {
        const char *button;
        int y;
        std::function<bool(const Screenshot &)> shown;
        const char *dismiss_key; // closes what the click opened, or nullptr
    } cases[] = {
        {"Info", INFO_Y, info_box_shown, "o"},
        {"Strom", TREE_TAB_Y, tree_tab_pressed, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_NO_FATAL_FAILURE(launch_main_screen());
        ASSERT_TRUE(park_pointer(BUTTON_CENTRE_X, c.y));
        pause(REST_MS);
        tap_button();
        EXPECT_TRUE(wait_until(c.shown)) << keep_screenshot(screenshot(), c.button);
        if (c.dismiss_key != nullptr) {
            press_key(c.dismiss_key);
            ASSERT_TRUE(wait_until([&](const Screenshot &s) { return !c.shown(s); }));
        }
        click(BUTTON_CENTRE_X, QUIT_Y);
        EXPECT_EQ(wait_exit(), 0);
    }
}

TEST_F(AtRest, AShortEscapeEndsTheProgramWithStatusZero)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    pause(REST_MS);
    tap_key("Escape");
    EXPECT_EQ(wait_exit(), 0);
}

// The Info box does not answer a click on "Strom"; once it is closed, the loop does not take
// that click either: the tree page does not open.
TEST_F(AtRest, AClickMadeWhileADialogIsOpenIsNotHandledAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    click(BUTTON_CENTRE_X, INFO_Y);
    ASSERT_TRUE(wait_until(info_box_shown));
    click(BUTTON_CENTRE_X, TREE_TAB_Y);
    press_key("o");
    ASSERT_TRUE(wait_until([](const Screenshot &s) { return !info_box_shown(s); }));
    // The Info box coming and going again shows that the loop has gone on after the first one.
    ASSERT_TRUE(info_box_marker());
    EXPECT_TRUE(intro_tab_pressed(screenshot())) << keep_screenshot(screenshot(), "after");
}

// Each dialog is opened from its button with the pointer parked on it and closed with a key, so
// the pointer stands where it stood before. The selectors close on Escape, which must not end
// the program: the next case's dialog coming up shows that it did not.
TEST_F(AtRest, TheScreenAfterADialogIsTheScreenBeforeIt)
{
    const struct {
        const char *button;
        int y;
        const char *text; // shown by the dialog
        const char *close_key;
    } cases[] = {
        {"Ulozit", SAVE_Y, "Vyberte subor pre ulozenie", "Escape"},
        {"Nahrat", LOAD_Y, "Vyberte subor pre nacitanie", "Escape"},
        {"Export", EXPORT_Y, "Najprv vyberte obrazok, ktory chcete exportovat.", "o"},
        {"Info", INFO_Y, "Informacie o programe", "o"},
    };
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(park_pointer(BUTTON_CENTRE_X, c.y));
        const Screenshot before = screenshot();
        click(BUTTON_CENTRE_X, c.y);
        ASSERT_TRUE(wait_until([&](const Screenshot &s) { return find_text(s, c.text); }))
            << keep_screenshot(screenshot(), std::string(c.button) + "-dialog");
        press_key(c.close_key);
        EXPECT_TRUE(wait_until([&](const Screenshot &s) { return same_pixels(s, before); }))
            << keep_screenshot(screenshot(), std::string(c.button) + "-after");
    }
    EXPECT_TRUE(program_running());
}

} // namespace
