// Headless start of the library for drawing into memory bitmaps: no system driver, no graphics
// mode, single-byte text, and the resource archive read from beside the executable, since the
// appended archive ("#") cannot be found without a system driver.
#include "cli/headless.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "resources/resource_loader.h"
#include "cli/printable.h"
#include "cli/program_folder.h"
#include "resources/archive.h"

static const char ARCHIVE_NAME[] = "Vorn.dat";
enum { ARCHIVE_PATH_SIZE = 4200 };

int start_headless_drawing(int depth, char *error, int error_size)
{
    // Text must be single-byte before anything draws it: the symbol font's glyphs are addressed
    // by the bytes 0xD8..0xDA, which are no characters in UTF-8.
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        snprintf(error, error_size, "cannot start the graphics library");
        return -1;
    }
    // Under a UTF-8 locale the library would re-encode every byte from 128 up of a file name
    // as two characters; names are passed to the system exactly as given.
    set_filename_encoding(U_ASCII);
    set_color_depth(depth);

    char path[ARCHIVE_PATH_SIZE];
    if (path_beside_program(path, sizeof path, ARCHIVE_NAME) != 0) {
        snprintf(error, error_size, "cannot find the folder of the running program");
        return -1;
    }
    packfile_password(VORN_ARCHIVE_PASSWORD);
    resource_archive = load_checked_archive(path);
    // The pictures that follow are written as plain files, not encrypted with the password.
    packfile_password(nullptr);
    if (resource_archive == nullptr) {
        format_quoted(error, error_size, "cannot load the resource archive '%s'", path);
        return -1;
    }
    font = static_cast<FONT *>(resource_archive[RES_FONT].dat);
    return 0;
}
