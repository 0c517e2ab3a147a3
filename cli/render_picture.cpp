// Writing tree_image as the BMP file that the program's Export writes, through a temporary file
// that replaces the target only once complete (a device is written in place and never
// replaced or removed).
#include "cli/render_picture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/picture_file.h"
#include "cli/printable.h"
#include "draw/tree_image.h"

int write_tree_picture(const char *path, char *error, int error_size)
{
    if (render_tree_image() != 0) {
        snprintf(error, error_size, "cannot make the picture: not enough memory");
        return -1;
    }
    errno = 0;
    int result = write_picture_file(path, tree_image);
    if (result != PICTURE_OK) {
        // Most often the folder is missing or closed to us; the system's reason says which.
        const int reason = errno;
        format_quoted(error, error_size, "cannot write '%s'", path);
        if (result == PICTURE_CANNOT_CREATE)
            append_reason(error, error_size, reason);
        return -1;
    }
    return 0;
}
