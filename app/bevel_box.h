// The three-dimensional box: a black outline around a face shaded two pixels deep.
#pragma once

#include <allegro.h>
#include <cstdint>

enum {
    BOX_RAISED = 1,        // no fill, raised edges
    BOX_SUNKEN = 0,        // no fill, sunken edges (every other value of 4 or less)
    BOX_FILLED_SUNKEN = 5, // grey fill, sunken edges (also 7..127)
    BOX_FILLED_RAISED = 6, // grey fill, raised edges
};

// Raised or sunken, optionally filled with grey. The face covers x..x+w and y..y+h inclusive;
// the outline lies one pixel outside it.
void draw_bevel_box(BITMAP *bmp, int16_t x, int16_t y, int16_t w, int16_t h, int8_t style);
