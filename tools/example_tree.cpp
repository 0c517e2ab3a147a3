// The example trees, drawn by the program's own code, so the intro shows what the tree page shows.
#include "tools/example_tree.h"

#include <cstdio>

#include "model/parser.h"
#include "words/words.h"

int lay_out_example_tree(const char *proposition, const PictureFonts &fonts,
                         TreePicture &picture)
{
    SyntaxTree tree{};
    Refusal refusal;
    int result = validate_proposition(proposition, tree, &refusal);
    if (result != 0) {
        const RefusalLines lines = refusal_lines(refusal);
        fprintf(stderr, "%s: %s\n", lines.title, lines.reason);
    } else if ((result = make_tree_picture(tree, bitmap_text_measure(fonts), picture)) != 0) {
        fprintf(stderr, "cannot lay out the example tree\n");
    }
    release_tree(tree);
    return result;
}

BITMAP *draw_example_tree(const char *proposition, FONT *gui_font, FONT *symbol_font, int *rule_y)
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
    *rule_y = picture.rule.y1;
    return drawn;
}
