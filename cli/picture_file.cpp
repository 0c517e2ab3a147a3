// Writing tree_image as the BMP file that the program's Export writes, through a temporary file
// that replaces the target only once complete (a device is written in place and never
// replaced or removed).
#include "cli/picture_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/replace_file.h"
#include "cli/bmp_writer.h"
#include "cli/printable.h"
#include "draw/tree_image.h"

int write_tree_picture(const char *path, char *error, int error_size)
{
    if (render_tree_image() != 0) {
        snprintf(error, error_size, "cannot make the picture: not enough memory");
        return -1;
    }
    FileReplacement replacement;
    errno = 0;
    if (begin_replacement(replacement, path) != 0) {
        // Most often the folder is missing or closed to us; the system's reason says which.
        const int reason = errno;
        format_quoted(error, error_size, "cannot write '%s'", path);
        append_reason(error, error_size, reason);
        return -1;
    }
    const int written = write_bmp_rows(replacement.temporary, tree_image) == 0;
    if (finish_replacement(replacement, written) != 0) {
        format_quoted(error, error_size, "cannot write '%s'", path);
        return -1;
    }
    return 0;
}
