// The proposition editor: a shadowed box with a title, a one-line field bound to
// PropositionText and the buttons "Validate" and "OK"; it is left only on a valid proposition
// and shows each refusal of validation in a message box.
#include "editor/editor_dialog.h"

#include <cstring>

#include "words/words.h"
#include "model/parser.h"
#include "model/limits.h"
#include "model/syntax_tree.h"

enum {
    OBJECT_OK = 1,
    OBJECT_VALIDATE = 2,
    KEY_ENTER_CODE = 13,
};

static char OK_LABEL[] = "OK";
static char VALIDATE_LABEL[] = "Validate";
static char TITLE_UNDERLINE[] = "_______________";
static char TITLE[] = "Editacia vyroku";
static char FIELD_LABEL[] = "Vyrok:";

// Coordinates relative to the box before centring; the colours are set on every call.
DIALOG editor_dialog[EDITOR_OBJECT_COUNT + 1] = {
    {d_shadow_box_proc, 0, 0, 500, 120, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_button_proc, 400, 80, 90, 30, 0, 0, KEY_ENTER_CODE, D_EXIT, 0, 0, OK_LABEL, nullptr,
     nullptr},
    {d_button_proc, 300, 80, 90, 30, 0, 0, 0, D_EXIT, 0, 0, VALIDATE_LABEL, nullptr, nullptr},
    // The underline comes first so that the title is drawn over it.
    {d_ctext_proc, 250, 12, 0, 0, 0, 0, 0, 0, 0, 0, TITLE_UNDERLINE, nullptr, nullptr},
    {d_ctext_proc, 250, 10, 0, 0, 0, 0, 0, 0, 0, 0, TITLE, nullptr, nullptr},
    {d_text_proc, 10, 45, 0, 0, 0, 0, 0, 0, 0, 0, FIELD_LABEL, nullptr, nullptr},
    {d_edit_proc, 70, 45, 420, 48, 0, 0, 0, 0, FIELD_LIMIT, 0, PropositionText, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

static void show_refusal(const Refusal &refusal)
{
    const RefusalLines lines = refusal_lines(refusal);
    alert(lines.title, lines.reason, nullptr, "&OK", nullptr, 'o', 0);
}

int edit_proposition()
{
    // Validation blanks parentheses in the text it is given, so it works on this copy.
    char copy[PROPOSITION_SIZE];

    centre_dialog(editor_dialog);
    set_dialog_color(editor_dialog, makecol(50, 50, 50), makecol(228, 228, 228));
    editor_dialog[EDITOR_FIELD].fg = makecol(200, 200, 200);
    editor_dialog[EDITOR_FIELD].bg = makecol(128, 128, 128);

    for (;;) {
        int r = do_dialog(editor_dialog, -1);
        if (r <= 0)
            continue; // Escape does not leave the editor
        strcpy(copy, PropositionText);
        Refusal refusal;
        if (validate_proposition(copy, &refusal) != 0) {
            show_refusal(refusal);
            continue;
        }
        if (r == OBJECT_OK)
            return 0;
        if (r == OBJECT_VALIDATE)
            alert("Validator", "Vyrok vyzera byt v poriadku.", nullptr, "&OK", nullptr, 'o', 0);
    }
}
