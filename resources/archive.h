// The resource archive: the indices of its five objects and the pointer through which start-up
// publishes the loaded archive.
#pragma once

#include <allegro.h>

enum {
    RES_FONT = 0,
    RES_PAN_CURSOR = 1,
    RES_ARROW_CURSOR = 2,
    RES_SYMBOL_FONT = 3,
    RES_INTRO_PICTURE = 4,
    RES_OBJECT_COUNT = 5,
};

enum { INTRO_MIN_WIDTH = 675, INTRO_MIN_HEIGHT = 600 };

// Set once by start-up (or by a test or tool) and never released.
extern DATAFILE *resource_archive;
