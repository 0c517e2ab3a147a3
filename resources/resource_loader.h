// Loading the resource archive: read once, checked, and its objects made from the checked bytes.
#pragma once

#include <allegro.h>
#include <cstddef>

// 1 when the archive holds at least five objects, mono fonts at RES_FONT and RES_SYMBOL_FONT,
// bitmaps at the two cursor indices and an intro picture of at least 675x600.
int archive_is_usable(const DATAFILE *archive);
// 1 when bytes, the contents of a datafile as the packfile layer hands them out (the password
// and the compression undone), can be read by the library's object readers without a read past
// a chunk's end: every property and chunk complete, every object a font or a bitmap whose
// header fields agree with its chunk's size, nothing in a field that the readers crash on.
int archive_is_well_formed(const unsigned char *bytes, size_t size);
// The objects of bytes (as archive_is_well_formed takes them), made by the library's readers at
// the current colour depth; nullptr when the bytes are not well formed or memory runs out.
// unload_datafile releases the result.
DATAFILE *load_archive_bytes(const unsigned char *bytes, size_t size);
// Reads the archive at name ("#" for the one appended to the executable) once, checks it and
// loads it; nullptr when it cannot be read, is not well formed or not usable. The password must
// have been set with packfile_password.
DATAFILE *load_checked_archive(const char *name);
// Sets the password and tries the appended archive, then "Vorn.dat", and clears the password
// again; nullptr if neither serves.
DATAFILE *load_resource_archive(const char *password);
