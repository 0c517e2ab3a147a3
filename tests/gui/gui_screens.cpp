// Recognising the program's screens and dialogs on screenshots.
#include "tests/gui/gui_screens.h"

#include "tests/gui/expected_screen.h"

bool editor_shown(const Screenshot &shot)
{
    // The frame in (50, 50, 50) with a black shadow, the face in (228, 228, 228), the field's
    // row in (128, 128, 128).
    return near_colour(shot.at(EDITOR_X, EDITOR_Y), 50, 50, 50) &&
           near_colour(shot.at(EDITOR_X + 498, EDITOR_Y + 118), 50, 50, 50) &&
           near_colour(shot.at(EDITOR_X + 499, EDITOR_Y + 60), 0, 0, 0) &&
           near_colour(shot.at(EDITOR_X + 250, EDITOR_Y + 119), 0, 0, 0) &&
           near_colour(shot.at(EDITOR_X + 5, EDITOR_Y + 100), 228, 228, 228) &&
           near_colour(shot.at(FIELD_X + 400, FIELD_Y + 2), 128, 128, 128);
}

bool field_shows(const Screenshot &shot, const char *text)
{
    return find_text(shot, text, nullptr, nullptr, FIELD_X, FIELD_Y, FIELD_X + 419, FIELD_Y + 47);
}

bool alert_shows(const Screenshot &shot, const char *line1, const char *line2)
{
    return (line1 == nullptr || find_text(shot, line1)) &&
           (line2 == nullptr || find_text(shot, line2));
}

bool tree_tab_pressed(const Screenshot &shot)
{
    return button_sunken(shot, 685, 35) && button_raised(shot, 685, 10);
}

bool intro_tab_pressed(const Screenshot &shot)
{
    return button_sunken(shot, 685, 10) && button_raised(shot, 685, 35);
}

void ProgramTest::enter(const char *text)
{
    // A machine under load now and then passes a click by; "Vyrok" is clicked again then, which
    // is harmless once the editor is up: the click falls outside its box.
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; attempt++) {
        click(BUTTON_CENTRE_X, EDIT_Y);
        shown = wait_until(editor_shown, 5);
    }
    ASSERT_TRUE(shown) << "no editor after Vyrok";
    move(600, 310); // focus follows the pointer: over the field, right of its text
    pause(100);
    type_text(text);
    press_key("Return");
    ASSERT_TRUE(wait_until([](const Screenshot &s) {
        return intro_tab_pressed(s) && !editor_shown(s);
    }));
}

bool ProgramTest::info_box_marker()
{
    auto shown = [](const Screenshot &s) { return alert_shows(s, "Informacie o programe"); };
    click(BUTTON_CENTRE_X, INFO_Y);
    if (!wait_until(shown))
        return false;
    press_key("o");
    return wait_until([&](const Screenshot &s) { return !shown(s); });
}
