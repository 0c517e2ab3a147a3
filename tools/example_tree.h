// The example trees of the intro picture and the icon: a proposition laid out and drawn the way
// the tree page draws it.
#pragma once

#include <allegro.h>

#include "picture/picture.h"

// Validates proposition into the syntax tree store and lays out its tree picture in the two
// fonts. 0, or -1 with a message on stderr when it is refused or the record cannot be made.
int lay_out_example_tree(const char *proposition, const PictureFonts &fonts,
                         TreePicture &picture);

// The whole tree picture of proposition (white, header line, rule, boxes and lines), at least
// 675x600, at the current colour depth, drawn with the two given fonts, valid until the next
// call. nullptr, with a message on stderr, when the proposition is refused or the picture
// cannot be made.
BITMAP *draw_example_tree(const char *proposition, FONT *gui_font, FONT *symbol_font);
