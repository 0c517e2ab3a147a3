// The resource archive: the indices of its objects, and each object as the type its kind gives.
#pragma once

#include <allegro.h>

// RES_FONT, RES_PAN_CURSOR, RES_ARROW_CURSOR, RES_SYMBOL_FONT, RES_INTRO_PICTURE: 0 to 4.
enum {
#define ARCHIVE_OBJECT(name, kind, source) name,
#include "resources/archive_objects.def"
#undef ARCHIVE_OBJECT
    RES_OBJECT_COUNT
};

// The library's type of each kind the list names.
enum { ARCHIVE_KIND_FONT = DAT_FONT, ARCHIVE_KIND_BMP = DAT_BITMAP };

// The object at index of an archive that archive_is_usable accepts: a font at RES_FONT and
// RES_SYMBOL_FONT, a bitmap at the other indices.
FONT *archive_font(const DATAFILE *archive, int index);
BITMAP *archive_bitmap(const DATAFILE *archive, int index);
