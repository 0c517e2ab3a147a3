// The proposition editor: a shadowed box with a title, the field, "Validate" and "OK".
#include "editor/editor_dialog.h"

#include <allegro.h>

#include "model/parser.h"
#include "words/words.h"

// The box's geometry, relative to its top-left corner before the dialog is centred.
enum {
    BOX_WIDTH = 500,
    BOX_HEIGHT = 120,
    MARGIN = 10, // from the box's edges to what stands along them
    BUTTON_WIDTH = 90,
    BUTTON_HEIGHT = 30,
    BUTTON_Y = BOX_HEIGHT - MARGIN - BUTTON_HEIGHT,
    OK_X = BOX_WIDTH - MARGIN - BUTTON_WIDTH, // "OK" in the bottom-right corner,
    VALIDATE_X = OK_X - MARGIN - BUTTON_WIDTH, // "Validate" to its left
    TITLE_CENTRE_X = BOX_WIDTH / 2,
    TITLE_Y = MARGIN,
    UNDERLINE_Y = TITLE_Y + 2,
    FIELD_X = 70, // right of the label "Vyrok:"
    FIELD_Y = 45,
    FIELD_WIDTH = BOX_WIDTH - MARGIN - FIELD_X,
    FIELD_HEIGHT = 48,
    FIELD_LIMIT = 128, // the characters the field accepts
};

// The objects' places in the table; the dialog manager returns the one that closed it.
enum {
    OBJECT_OK = 1,
    OBJECT_VALIDATE = 2,
    OBJECT_FIELD = 6,
    KEY_ENTER_CODE = 13,
};

// The library's dialog objects take their text as void *; these procedures only read it.
static void *shown(const char *text)
{
    return const_cast<char *>(text);
}

static void show_verdict(const char *title, const char *line)
{
    alert(title, line, nullptr, ALERT_BUTTON, nullptr, ALERT_SHORTCUT, 0);
}

int edit_proposition(char *text, SyntaxTree &tree)
{
    // The table lives as long as the dialog runs: the dialog manager keeps its objects' state
    // (the field's cursor, the pressed button) in it.
    DIALOG dialog[] = {
        {d_shadow_box_proc, 0, 0, BOX_WIDTH, BOX_HEIGHT, 0, 0, 0, 0, 0, 0, nullptr, nullptr,
         nullptr},
        {d_button_proc, OK_X, BUTTON_Y, BUTTON_WIDTH, BUTTON_HEIGHT, 0, 0, KEY_ENTER_CODE, D_EXIT,
         0, 0, shown(EDITOR_OK), nullptr, nullptr},
        {d_button_proc, VALIDATE_X, BUTTON_Y, BUTTON_WIDTH, BUTTON_HEIGHT, 0, 0, 0, D_EXIT, 0, 0,
         shown(EDITOR_VALIDATE), nullptr, nullptr},
        // The underline comes first so that the title is drawn over it.
        {d_ctext_proc, TITLE_CENTRE_X, UNDERLINE_Y, 0, 0, 0, 0, 0, 0, 0, 0,
         shown(EDITOR_TITLE_UNDERLINE), nullptr, nullptr},
        {d_ctext_proc, TITLE_CENTRE_X, TITLE_Y, 0, 0, 0, 0, 0, 0, 0, 0, shown(EDITOR_TITLE),
         nullptr, nullptr},
        {d_text_proc, MARGIN, FIELD_Y, 0, 0, 0, 0, 0, 0, 0, 0, shown(EDITOR_FIELD_LABEL), nullptr,
         nullptr},
        {d_edit_proc, FIELD_X, FIELD_Y, FIELD_WIDTH, FIELD_HEIGHT, 0, 0, 0, 0, FIELD_LIMIT, 0, text,
         nullptr, nullptr},
        {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    };
    centre_dialog(dialog);
    set_dialog_color(dialog, makecol(50, 50, 50), makecol(228, 228, 228));
    dialog[OBJECT_FIELD].fg = makecol(200, 200, 200);
    dialog[OBJECT_FIELD].bg = makecol(128, 128, 128);

    for (;;) {
        int r = do_dialog(dialog, -1);
        if (r <= 0)
            continue; // Escape does not leave the editor
        Refusal refusal;
        if (validate_proposition(text, tree, &refusal) != 0) {
            const RefusalLines lines = refusal_lines(refusal);
            show_verdict(lines.title, lines.reason);
            continue;
        }
        if (r == OBJECT_OK)
            return 0;
        if (r == OBJECT_VALIDATE)
            show_verdict(VALIDATOR_TITLE, VALID_LINE);
    }
}
