// The example tree of the intro picture: a proposition drawn the way the tree page draws it.
#pragma once

#include <allegro.h>

// The whole tree picture of proposition (white, header line, rule, boxes and lines), at least
// 675x600, at the current colour depth, drawn with the two given fonts, valid until the next
// call. nullptr, with a message on stderr, when the proposition is refused or the picture
// cannot be made.
BITMAP *draw_example_tree(const char *proposition, FONT *gui_font, FONT *symbol_font);
