// Recognising the program's screens and dialogs on screenshots.
#include "tests/gui/gui_screens.h"

#include "app/screen_geometry.h"
#include "resources/archive.h"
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

bool field_focused(const Screenshot &shot, const char *text)
{
    // The field draws the character cell at its cursor in the text's colour (200, 200, 200);
    // at the end of the text that cell is a space. FIELD_Y + 2 lies inside the text row.
    if (expected_archive() == nullptr)
        return false;
    const int cursor_x = FIELD_X + text_length(font, text);
    return (text[0] == '\0' || field_shows(shot, text)) &&
           near_colour(shot.at(cursor_x + 1, FIELD_Y + 2), 200, 200, 200);
}

bool alert_shows(const Screenshot &shot, const char *line1, const char *line2)
{
    return (line1 == nullptr || find_text(shot, line1)) &&
           (line2 == nullptr || find_text(shot, line2));
}

bool pan_pointer_at_centre(const Screenshot &shot)
{
    // The pan pointer's focus lies 12 pixels in from its top-left.
    return sprite_drawn_at(shot, RES_PAN_CURSOR, PAN_CENTRE_X - 12, PAN_CENTRE_Y - 12);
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
    click(BUTTON_CENTRE_X, EDIT_Y);
    ASSERT_TRUE(wait_until(editor_shown)) << "no editor after Vyrok";
    ASSERT_NO_FATAL_FAILURE(focus_field(""));
    type_text(text);
    ASSERT_TRUE(wait_until([&](const Screenshot &s) { return field_shows(s, text); }));
    press_key("Return");
    ASSERT_TRUE(wait_until([](const Screenshot &s) {
        return intro_tab_pressed(s) && !editor_shown(s);
    })) << "the editor did not close on Enter";
}

void ProgramTest::focus_field(const char *text, double seconds)
{
    ASSERT_TRUE(point_at(600, 310, seconds)); // over the field, right of its text
    ASSERT_TRUE(wait_until([&](const Screenshot &s) { return field_focused(s, text); }, seconds))
        << "the field did not take the focus";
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
