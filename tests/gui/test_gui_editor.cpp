// The proposition editor and the Info box as a person uses them: typing, Enter, "Validate",
// "OK", Escape, the validation messages, and what the screen shows afterwards.
#include <allegro.h>

#include "tests/gui/expected_screen.h"
#include "tests/gui/gui_harness.h"
#include "tests/gui/gui_screens.h"

namespace {

class Editor : public ProgramTest {
protected:
    void open_editor()
    {
        click(BUTTON_CENTRE_X, EDIT_Y);
        ASSERT_TRUE(wait_until(editor_shown)) << "the editor did not open";
        ASSERT_NO_FATAL_FAILURE(focus_field(""));
    }
    // Closes a validation message with "o"; the editor comes back with text in its field, which
    // takes the focus again from the button that was clicked.
    void confirm_alert(const char *text)
    {
        press_key("o");
        ASSERT_TRUE(wait_until(editor_shown)) << "the editor did not come back";
        ASSERT_NO_FATAL_FAILURE(focus_field(text));
    }
    // The intro page with "Uvod" pressed; the pointer's square is left out.
    bool intro_page_shown()
    {
        BITMAP *expected = expected_main_screen(100);
        const bool shown = wait_until([&](const Screenshot &shot) {
            int x = -100, y = -100;
            pointer(x, y);
            return intro_tab_pressed(shot) && count_differences(shot, expected, 0, 0, 674, 599, 12,
                                                                x - 20, y - 20, 40, 40) == 0;
        });
        destroy_bitmap(expected);
        return shown;
    }
};

TEST_F(Editor, OpensAtItsPlaceWithItsColoursAndAnEmptyField)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(open_editor());
    Screenshot shot = screenshot();
    int x = 0, y = 0;
    EXPECT_TRUE(find_text(shot, "Vyrok:", &x, &y, 150, 280, 219, 320));
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 285);
    EXPECT_TRUE(find_text(shot, "Validate", nullptr, nullptr, 450, 320, 540, 350));
    EXPECT_TRUE(find_text(shot, "OK", nullptr, nullptr, 550, 320, 640, 350));
    // The field's row holds no text yet: only its background and the caret's column.
    int light = 0;
    for (int yy = FIELD_Y; yy < FIELD_Y + 10; yy++)
        for (int xx = FIELD_X + 10; xx < FIELD_X + 400; xx++)
            light += near_colour(shot.at(xx, yy), 200, 200, 200);
    EXPECT_EQ(light, 0) << keep_screenshot(shot, "editor");
}

TEST_F(Editor, TypingAPropositionAndEnterClosesItOnTheIntroPage)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(open_editor());
    type_text("a & (b | !c)");
    ASSERT_TRUE(wait_until([](const Screenshot &s) { return field_shows(s, "a & (b | !c)"); }));
    press_key("Return");
    EXPECT_TRUE(intro_page_shown()) << keep_screenshot(screenshot(), "after-enter");
    EXPECT_TRUE(program_running());
}

TEST_F(Editor, ValidateConfirmsAValidPropositionAndStaysOpen)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(open_editor());
    type_text("alfa|beta");
    // Keys and clicks reach the dialog by different ways: the click waits for the text.
    ASSERT_TRUE(wait_until([](const Screenshot &s) { return field_shows(s, "alfa|beta"); }));
    click(EDITOR_VALIDATE_X, EDITOR_VALIDATE_Y);
    EXPECT_TRUE(wait_until([](const Screenshot &s) {
        return alert_shows(s, "Validator", "Vyrok vyzera byt v poriadku.");
    })) << keep_screenshot(screenshot(), "confirmation");
    ASSERT_NO_FATAL_FAILURE(confirm_alert("alfa|beta"));
}

TEST_F(Editor, AnInvalidPropositionShowsWhereTheErrorIsAndKeepsTheText)
{
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"a&", "Chyba je pri 3. znaku vyroku."},
        {"(a)(b)", "Chyba je pri 4. znaku vyroku."},
    };
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(open_editor());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        send("key --repeat 10 --delay 10 BackSpace");
        type_text(c.text);
        ASSERT_TRUE(wait_until([&](const Screenshot &s) { return field_focused(s, c.text); }));
        click(EDITOR_OK_X, EDITOR_OK_Y);
        EXPECT_TRUE(wait_until([&](const Screenshot &s) {
            return alert_shows(s, "Validator", c.message);
        })) << keep_screenshot(screenshot(), "message");
        ASSERT_NO_FATAL_FAILURE(confirm_alert(c.text));
    }
}

TEST_F(Editor, AnEmptyFieldIsRefusedWithItsOwnMessage)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(open_editor());
    click(EDITOR_OK_X, EDITOR_OK_Y);
    EXPECT_TRUE(wait_until([](const Screenshot &s) {
        return alert_shows(s, "Validator", "Vyrok musi obsahovat aspon jeden atom!");
    })) << keep_screenshot(screenshot(), "message");
    ASSERT_NO_FATAL_FAILURE(confirm_alert(""));
}

TEST_F(Editor, EscapeKeepsTheEditorOpenWithWhatWasTyped)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(open_editor());
    type_text("a|b");
    press_key("Escape");
    // Keys are taken in order: once the next one shows in the field, Escape has been handled.
    type_text("c");
    EXPECT_TRUE(wait_until([](const Screenshot &s) {
        return editor_shown(s) && field_shows(s, "a|bc");
    })) << keep_screenshot(screenshot(), "after-escape");
    EXPECT_TRUE(program_running());
}

TEST_F(Editor, ParenthesesStayInTheFieldAfterRepeatedValidations)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(open_editor());
    type_text("(a)&(b|c)");
    ASSERT_TRUE(wait_until([](const Screenshot &s) { return field_shows(s, "(a)&(b|c)"); }));
    for (int round = 0; round < 3; round++) {
        click(EDITOR_VALIDATE_X, EDITOR_VALIDATE_Y);
        ASSERT_TRUE(wait_until([](const Screenshot &s) {
            return alert_shows(s, "Vyrok vyzera byt v poriadku.");
        }));
        ASSERT_NO_FATAL_FAILURE(confirm_alert("(a)&(b|c)"));
    }
}

TEST_F(Editor, InfoClosedWithEscapeLeavesTheProgramRunning)
{
    auto info_shown = [](const Screenshot &s) { return alert_shows(s, "Informacie o programe"); };
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    click(BUTTON_CENTRE_X, INFO_Y);
    ASSERT_TRUE(wait_until(info_shown));
    press_key("Escape");
    ASSERT_TRUE(wait_until([&](const Screenshot &s) { return !info_shown(s); }))
        << keep_screenshot(screenshot(), "after-escape");
    // The box opened again shows that the loop went on after the Escape that closed it.
    click(BUTTON_CENTRE_X, INFO_Y);
    EXPECT_TRUE(wait_until(info_shown)) << keep_screenshot(screenshot(), "info-again");
    EXPECT_TRUE(program_running());
    press_key("o");
    ASSERT_TRUE(wait_until([&](const Screenshot &s) { return !info_shown(s); }));
    // A fresh Escape still ends it.
    press_key("Escape");
    EXPECT_EQ(wait_exit(), 0);
}

TEST_F(Editor, VyrokWhileTheTreeIsShownEndsOnTheIntroPage)
{
    ASSERT_NO_FATAL_FAILURE(launch_main_screen());
    ASSERT_NO_FATAL_FAILURE(enter("a&b"));
    click(BUTTON_CENTRE_X, TREE_TAB_Y);
    ASSERT_TRUE(wait_until(tree_tab_pressed));
    click(BUTTON_CENTRE_X, EDIT_Y);
    ASSERT_TRUE(wait_until(editor_shown)) << "the editor did not open";
    ASSERT_NO_FATAL_FAILURE(focus_field("a&b"));
    press_key("Return");
    EXPECT_TRUE(intro_page_shown()) << keep_screenshot(screenshot(), "after-edit");
}

} // namespace
