// Loading the resource archive: from the data appended to the executable, else from a file,
// accepting only an archive that holds the five objects of the right kinds.
#pragma once

#include <allegro.h>

// 1 when the archive holds at least five objects, fonts at RES_FONT and RES_SYMBOL_FONT,
// bitmaps at the two cursor indices and an intro picture of at least 675x600.
int archive_is_usable(const DATAFILE *archive);
// Loads and checks the archive at name ("#" for the appended one); nullptr when it cannot be
// loaded or fails the check. The password must have been set with packfile_password.
DATAFILE *load_checked_archive(const char *name);
// Sets the password and tries the appended archive, then "Vorn.dat"; nullptr if neither serves.
DATAFILE *load_resource_archive(const char *password);
