// The example trees, drawn by the program's own code, so the intro shows what the tree page shows.
#include "tools/example_tree.h"

#include <cstdio>
#include <cstdlib>

#include "model/parser.h"
#include "raster/raster.h"
#include "resources/font_glyphs.h"
#include "words/words.h"

int lay_out_example_tree(const char *proposition, const PictureGlyphs &glyphs,
                         TreePicture &picture)
{
    SyntaxTree tree{};
    Refusal refusal;
    int result = validate_proposition(proposition, tree, &refusal);
    if (result != 0) {
        const RefusalLines lines = refusal_lines(refusal);
        fprintf(stderr, "%s: %s\n", lines.title, lines.reason);
    } else if (make_tree_picture(tree, glyph_text_measure(glyphs), picture).failed()) {
        fprintf(stderr, "cannot lay out the example tree\n");
        result = -1;
    }
    release_tree(tree);
    return result;
}

void convert_example_glyphs(FONT *gui_font, FONT *symbol_font, ExampleGlyphs &glyphs)
{
    if (convert_font_glyphs(gui_font, glyphs.text) != 0 ||
        convert_font_glyphs(symbol_font, glyphs.symbols) != 0) {
        fprintf(stderr, "the example tree's fonts are not mono fonts\n");
        exit(1);
    }
    glyphs.glyphs = {glyph_font_of(glyphs.text), glyph_font_of(glyphs.symbols)};
}

BITMAP *draw_example_tree(const char *proposition, FONT *gui_font, FONT *symbol_font, int *rule_y)
{
    ExampleGlyphs glyphs;
    convert_example_glyphs(gui_font, symbol_font, glyphs);
    TreePicture picture;
    if (lay_out_example_tree(proposition, glyphs.glyphs, picture) != 0)
        return nullptr;
    BITMAP *drawn = create_bitmap(picture.width, picture.height);
    if (drawn == nullptr) {
        fprintf(stderr, "cannot create the example tree's bitmap\n");
        return nullptr;
    }
    draw_picture_window(bitmap_pixel_rows(drawn), picture, glyphs.glyphs, 0, 0);
    *rule_y = picture.rule.y1;
    return drawn;
}
