// The two fonts vorn-render sets its BMPs in, carried inside it: the glyphs of the program's
// archive, turned into data at build time, so that it needs no archive anywhere.
#pragma once

#include "raster/glyphs.h"

// Made afresh on each call from constant data: nothing in the program holds them writable.
PictureGlyphs embedded_picture_glyphs();
