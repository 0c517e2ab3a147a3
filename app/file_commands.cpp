// The commands that work with files: the BMP export, and saving and loading the proposition.
#include <allegro.h>

#include "app/commands.h"
#include "app/ids.h"
#include "app/message_box.h"
#include "editor/editor_dialog.h"
#include "files/picture_file.h"
#include "files/proposition_file.h"
#include "words/words.h"
#include "writers/picture_document.h"

static void report_write_failure()
{
    show_alert(ERROR_TITLE, CANNOT_WRITE_LINE);
}

void report_tree_failure()
{
    show_alert(TREE_FAILURE_TITLE, TREE_FAILURE_LINE, TREE_FAILURE_NOTE);
}

// Offers document_path, the current proposition file's name, with extension in the file
// selector; 0 when cancelled.
static int select_file(ViewState &view, const char *message, const char *extension)
{
    replace_extension(view.select_path, view.document_path, extension, PATH_LIMIT);
    return file_select_ex(message, view.select_path, extension, PATH_LIMIT, 0, 0);
}

// At the screen's depth, as the page shows it; written a band of rows at a time, whose memory
// comes first: a picture that cannot be drawn touches no file.
Outcome export_picture(const ViewState &view, const char *path)
{
    const PictureOptions bmp = {"", BACKGROUND_WHITE, bitmap_color_depth(view.back_buffer), 1,
                                &view.glyphs, nullptr};
    PictureDocument document;
    const Outcome result = picture_document(FORMAT_BMP, view.picture, bmp, document);
    if (result.failed())
        return result;
    return write_picture_stream(path, document.size, write_picture_document, &document);
}

void command_export(ViewState &view)
{
    restore_screen(view);
    if (view.page != PAGE_TREE) {
        show_alert(NOTICE_TITLE, NOTHING_TO_EXPORT_LINE);
        return;
    }
    if (!select_file(view, SELECT_EXPORT_TITLE, "bmp"))
        return;
    replace_extension(view.export_path, view.select_path, "bmp", PATH_LIMIT);
    const Outcome result = export_picture(view, view.export_path);
    if (result.kind == OUTCOME_NO_MEMORY)
        report_tree_failure();
    else if (result.failed())
        report_write_failure();
}

void command_save(ViewState &view)
{
    restore_screen(view);
    if (!select_file(view, SELECT_SAVE_TITLE, "vrn"))
        return;
    replace_extension(view.document_path, view.select_path, "vrn", PATH_LIMIT);
    if (write_proposition_file(view.document_path, view.proposition_text).failed())
        report_write_failure();
}

void command_load(ViewState &view)
{
    restore_screen(view);
    if (!select_file(view, SELECT_LOAD_TITLE, "vrn"))
        return;
    replace_extension(view.document_path, view.select_path, "vrn", PATH_LIMIT);
    if (read_proposition_file(view.document_path, view.proposition_text).failed()) {
        show_alert(ERROR_TITLE, CANNOT_OPEN_LINE);
        return;
    }
    edit_proposition(view.proposition_text, view.tree);
    view.page = PAGE_INTRO;
    view.dirty = 1;
}
