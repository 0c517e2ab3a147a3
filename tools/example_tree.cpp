// The example trees, drawn by the program's own code: the proposition is validated into the
// syntax tree store, laid out as the picture's geometry and drawn whole by its raster renderer
// with the archive's two fonts, so the intro shows exactly what the tree page shows.
#include "tools/example_tree.h"

#include <cstdio>
#include <cstring>

#include "raster/raster.h"
#include "words/words.h"
#include "model/parser.h"
#include "model/syntax_tree.h"

int lay_out_example_tree(const char *proposition, const PictureFonts &fonts,
                         TreePicture &picture)
{
    char copy[PROPOSITION_SIZE];
    if (strlen(proposition) >= sizeof copy) {
        fprintf(stderr, "the example proposition is longer than %d characters\n",
                PROPOSITION_SIZE - 1);
        return -1;
    }
    strcpy(copy, proposition);
    Refusal refusal;
    if (validate_proposition(copy, &refusal) != 0) {
        const RefusalLines lines = refusal_lines(refusal);
        fprintf(stderr, "%s: %s\n", lines.title, lines.reason);
        return -1;
    }
    if (make_tree_picture(SyntaxTree, fonts, picture) != 0) {
        fprintf(stderr, "cannot lay out the example tree\n");
        return -1;
    }
    return 0;
}

BITMAP *draw_example_tree(const char *proposition, FONT *gui_font, FONT *symbol_font)
{
    static BITMAP *drawn = nullptr;
    if (drawn != nullptr) {
        destroy_bitmap(drawn);
        drawn = nullptr;
    }
    const PictureFonts fonts{gui_font, symbol_font};
    TreePicture picture;
    if (lay_out_example_tree(proposition, fonts, picture) != 0)
        return nullptr;
    drawn = create_bitmap(picture.width, picture.height);
    if (drawn == nullptr) {
        fprintf(stderr, "cannot create the example tree's bitmap\n");
        return nullptr;
    }
    draw_picture_window(drawn, picture, fonts, 0, 0);
    return drawn;
}
