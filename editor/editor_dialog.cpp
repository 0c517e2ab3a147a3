// The proposition editor: a shadowed box with a title, the field, "Validate" and "OK".
#include "editor/editor_dialog.h"

#include <allegro.h>

#include "model/parser.h"
#include "words/words.h"

char PropositionText[PROPOSITION_SIZE];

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

// Coordinates relative to the box before centring; the colours are set on every call.
static DIALOG editor_dialog[] = {
    {d_shadow_box_proc, 0, 0, 500, 120, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_button_proc, 400, 80, 90, 30, 0, 0, KEY_ENTER_CODE, D_EXIT, 0, 0, shown(EDITOR_OK), nullptr,
     nullptr},
    {d_button_proc, 300, 80, 90, 30, 0, 0, 0, D_EXIT, 0, 0, shown(EDITOR_VALIDATE), nullptr,
     nullptr},
    // The underline comes first so that the title is drawn over it.
    {d_ctext_proc, 250, 12, 0, 0, 0, 0, 0, 0, 0, 0, shown(EDITOR_TITLE_UNDERLINE), nullptr,
     nullptr},
    {d_ctext_proc, 250, 10, 0, 0, 0, 0, 0, 0, 0, 0, shown(EDITOR_TITLE), nullptr, nullptr},
    {d_text_proc, 10, 45, 0, 0, 0, 0, 0, 0, 0, 0, shown(EDITOR_FIELD_LABEL), nullptr, nullptr},
    {d_edit_proc, 70, 45, 420, 48, 0, 0, 0, 0, FIELD_LIMIT, 0, PropositionText, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

static void show_verdict(const char *title, const char *line)
{
    alert(title, line, nullptr, ALERT_BUTTON, nullptr, ALERT_SHORTCUT, 0);
}

int edit_proposition(SyntaxTree &tree)
{
    centre_dialog(editor_dialog);
    set_dialog_color(editor_dialog, makecol(50, 50, 50), makecol(228, 228, 228));
    editor_dialog[OBJECT_FIELD].fg = makecol(200, 200, 200);
    editor_dialog[OBJECT_FIELD].bg = makecol(128, 128, 128);

    for (;;) {
        int r = do_dialog(editor_dialog, -1);
        if (r <= 0)
            continue; // Escape does not leave the editor
        Refusal refusal;
        if (validate_proposition(PropositionText, tree, &refusal) != 0) {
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
