// The resource archive: the indices of its objects and the pointer start-up publishes it in.
#pragma once

#include <allegro.h>

#include "model/limits.h"

// RES_FONT, RES_PAN_CURSOR, RES_ARROW_CURSOR, RES_SYMBOL_FONT, RES_INTRO_PICTURE: 0 to 4.
enum {
#define ARCHIVE_OBJECT(name, kind, source) name,
#include "resources/archive_objects.def"
#undef ARCHIVE_OBJECT
    RES_OBJECT_COUNT
};

// The library's type of each kind the list names.
enum { ARCHIVE_KIND_FONT = DAT_FONT, ARCHIVE_KIND_BMP = DAT_BITMAP };

// Set once by start-up (or by a test or tool) and never released.
extern DATAFILE *resource_archive;
