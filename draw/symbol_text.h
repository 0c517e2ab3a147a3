// Text of the tree picture: tokens drawn as symbol-font glyphs or GUI-font text, the fully
// parenthesised formula of a subtree, the header line and the node labels.
#pragma once

#include <allegro.h>

enum { GLYPH_OFFSET = 2 }; // a glyph sits this far right of the running x, inside its width

// Width of the token; drawn at (x, y) only when draw is 1.
int draw_token(BITMAP *bmp, int x, int y, const char *text, int fg, int bg, int draw);
// The x just after the formula of node index, reached from node parent (-1 for the root).
int draw_formula(BITMAP *bmp, int index, int parent, int x, int y);
// "Vyrok: " and the formula of the whole tree; the x just after it.
int draw_header(BITMAP *bmp, int x, int y);
// Width of node index's label (0 when there is nothing to show); drawn only when draw is 1.
int draw_node_label(BITMAP *bmp, int x, int y, int index, int draw);
