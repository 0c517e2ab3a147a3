// The commands that work with files: export of the tree picture as BMP, and saving and loading
// the proposition file. Each starts from document_path, the current proposition file's name.
#include <allegro.h>

#include "app/commands.h"
#include "app/ids.h"
#include "app/message_box.h"
#include "app/screen.h"
#include "files/proposition_file.h"
#include "files/picture_file.h"
#include "editor/editor_dialog.h"
#include "model/syntax_tree.h"

static void report_write_failure()
{
    show_alert("Chyba", "Nemozem zapisovat do suboru!");
}

void report_tree_failure()
{
    show_alert("Generator stromu", "Nepodarilo sa vygenerovat strom.",
               "Jedna sa o chybu v programe!");
}

// Offers document_path with extension in the file selector; 0 when cancelled.
static int select_file(ViewState &view, const char *message, const char *extension)
{
    replace_extension(view.select_path, view.document_path, extension, PATH_LIMIT);
    return file_select_ex(message, view.select_path, extension, PATH_LIMIT, 0, 0);
}

void command_export(ViewState &view)
{
    restore_screen();
    if (view.page != PAGE_TREE) {
        show_alert("Upozornenie", "Najprv vyberte obrazok, ktory chcete exportovat.");
        return;
    }
    if (!select_file(view, "Vyberte BMP subor pre export", "bmp"))
        return;
    replace_extension(view.export_path, view.select_path, "bmp", PATH_LIMIT);
    packfile_password("");
    // At the screen's depth, as the page shows it; written a band of rows at a time.
    const int result = write_picture_file(view.export_path, view.picture, view.fonts,
                                          bitmap_color_depth(back_buffer));
    if (result == PICTURE_NO_MEMORY)
        report_tree_failure();
    else if (result != PICTURE_OK)
        report_write_failure();
}

void command_save(ViewState &view)
{
    restore_screen();
    if (!select_file(view, "Vyberte subor pre ulozenie", "vrn"))
        return;
    replace_extension(view.document_path, view.select_path, "vrn", PATH_LIMIT);
    packfile_password("");
    if (write_proposition_file(view.document_path, PropositionText) != FILE_OK)
        report_write_failure();
}

void command_load(ViewState &view)
{
    restore_screen();
    if (!select_file(view, "Vyberte subor pre nacitanie", "vrn"))
        return;
    replace_extension(view.document_path, view.select_path, "vrn", PATH_LIMIT);
    packfile_password("");
    if (read_proposition_file(view.document_path, PropositionText) != FILE_OK) {
        show_alert("Chyba", "Nemozem otvorit subor!");
        return;
    }
    edit_proposition();
    view.page = PAGE_INTRO;
    view.dirty = 1;
}
