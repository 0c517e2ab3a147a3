// The intro's example tree, drawn by the program's own code: the proposition is validated into
// the syntax tree store and render_tree_image draws it with the archive's two fonts, so the
// intro shows exactly what the tree page shows.
#include "tools/example_tree.h"

#include <cstdio>
#include <cstring>

#include "resources/archive.h"
#include "draw/tree_image.h"
#include "editor/refusal_text.h"
#include "model/parser.h"
#include "model/tree_store.h"

// Only the two fonts are read while a tree is drawn; the other slots stay empty.
static DATAFILE fonts_only[RES_OBJECT_COUNT + 1];

BITMAP *draw_example_tree(const char *proposition, FONT *gui_font, FONT *symbol_font)
{
    fonts_only[RES_FONT].dat = gui_font;
    fonts_only[RES_FONT].type = DAT_FONT;
    fonts_only[RES_SYMBOL_FONT].dat = symbol_font;
    fonts_only[RES_SYMBOL_FONT].type = DAT_FONT;
    fonts_only[RES_OBJECT_COUNT].type = DAT_END;
    resource_archive = fonts_only;
    font = gui_font;
    char copy[PROPOSITION_SIZE];
    if (strlen(proposition) >= sizeof copy) {
        fprintf(stderr, "the example proposition is longer than %d characters\n",
                PROPOSITION_SIZE - 1);
        return nullptr;
    }
    strcpy(copy, proposition);
    Refusal refusal;
    if (validate_proposition(copy, &refusal) != 0) {
        const RefusalLines lines = refusal_lines(refusal);
        fprintf(stderr, "%s: %s\n", lines.title, lines.reason);
        return nullptr;
    }
    if (render_tree_image() != 0) {
        fprintf(stderr, "cannot create the example tree's bitmap\n");
        return nullptr;
    }
    return tree_image;
}
