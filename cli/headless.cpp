// Headless start of the library for drawing into memory bitmaps: no system driver, no graphics
// mode, single-byte text, and the resource archive read from beside the executable, since the
// appended archive ("#") cannot be found without a system driver.
#include "cli/headless.h"

#include <allegro.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "app/resource_loader.h"
#include "cli/printable.h"
#include "draw/resources.h"

static const char ARCHIVE_NAME[] = "Vorn.dat";

// The archive's path: the running executable's folder and ARCHIVE_NAME. 0 or -1.
static int archive_path(char *path, size_t size)
{
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return -1;
    exe[n] = '\0';
    char *slash = strrchr(exe, '/');
    if (slash == nullptr)
        return -1;
    slash[1] = '\0';
    const int written = snprintf(path, size, "%s%s", exe, ARCHIVE_NAME);
    return written > 0 && static_cast<size_t>(written) < size ? 0 : -1;
}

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

    char path[PATH_MAX + sizeof ARCHIVE_NAME];
    if (archive_path(path, sizeof path) != 0) {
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
