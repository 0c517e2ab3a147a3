// The graphics library without a display, and the two fonts vorn-render carries inside itself.
#pragma once

#include "raster/raster.h"

// Starts the library with no system driver and single-byte text. 0, or -1 with a one-line
// reason in error.
int start_headless_drawing(char *error, int error_size);
// The GUI font and the symbol font, the same glyphs as the program's archive holds, so that
// vorn-render needs no resource archive anywhere.
PictureFonts embedded_picture_fonts();
