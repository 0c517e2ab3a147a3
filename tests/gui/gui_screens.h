// Where things are on the 800x600 screen, and the checks that tell which dialog is shown.
#pragma once

#include "tests/gui/gui_harness.h"

// Centres of the side panel's buttons.
enum {
    BUTTON_CENTRE_X = 737,
    QUIT_Y = 580,
    INFO_Y = 555,
    EXPORT_Y = 530,
    SAVE_Y = 505,
    LOAD_Y = 480,
    EDIT_Y = 455,
    INTRO_TAB_Y = 20,
    TREE_TAB_Y = 45,
};

// The editor's box spans (150, 240)-(649, 359) with its shadow; "OK" and "Validate" below
// right, the field at (220, 285).
enum {
    EDITOR_X = 150,
    EDITOR_Y = 240,
    EDITOR_OK_X = 595,
    EDITOR_OK_Y = 335,
    EDITOR_VALIDATE_X = 495,
    EDITOR_VALIDATE_Y = 335,
    FIELD_X = 220,
    FIELD_Y = 285,
};

bool editor_shown(const Screenshot &shot);
// The text shown in the editor's field, in the field's colours.
bool field_shows(const Screenshot &shot, const char *text);
// The field shows text and has the focus, which follows the pointer: its cursor stands after
// the text.
bool field_focused(const Screenshot &shot, const char *text);
// A message box showing these lines (any of them may be null).
bool alert_shows(const Screenshot &shot, const char *line1, const char *line2 = nullptr);
// The pan pointer drawn at the centre of the page, as while the right button pans the tree.
bool pan_pointer_at_centre(const Screenshot &shot);
// The tab at tab_y is pressed and the other released.
bool tree_tab_pressed(const Screenshot &shot);
bool intro_tab_pressed(const Screenshot &shot);

// A GUI test of the program with the steps that many tests share.
class ProgramTest : public GuiTest {
protected:
    // Types text into the editor opened with "Vyrok" and closes it with Enter.
    void enter(const char *text);
    // Moves the pointer over the editor's field, which shows text, and waits for the field to
    // take the focus: keys typed before that reach the object under the pointer.
    void focus_field(const char *text, double seconds = 30);
    // Clicks "Info", waits for its box and closes it with "o": once the box has shown, every
    // input sent before the click has been handled. False when the box did not come and go.
    bool info_box_marker();
};
