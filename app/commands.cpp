// The two commands that touch no file: the information box and the proposition editor.
#include "app/commands.h"

#include <allegro.h>

#include "app/ids.h"
#include "app/message_box.h"
#include "app/screen_geometry.h"
#include "editor/editor_dialog.h"
#include "words/words.h"

// The last frame on the screen carries the mouse pointer; the dialogs take over a clean copy.
void restore_screen(const ViewState &view)
{
    blit(view.back_buffer, screen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void command_info(ViewState &view)
{
    restore_screen(view);
    show_alert(INFO_TITLE, INFO_LINE);
}

void command_edit(ViewState &view)
{
    restore_screen(view);
    edit_proposition(view.proposition_text, view.tree);
    view.page = PAGE_INTRO;
    view.dirty = 1;
}
