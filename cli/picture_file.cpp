// Writing tree_image with the library's save_bmp, through a temporary file that replaces the
// target only once complete (a device is written in place and never replaced or removed).
#include "cli/picture_file.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/replace_file.h"
#include "cli/printable.h"
#include "draw/tree_image.h"

// save_bmp examines only the errors met while it writes: a failure of the last flush, when it
// closes the file, shows only in the library's errno, which the call reset to 0 at its start.
static int save_picture(const char *path)
{
    return save_bmp(path, tree_image, nullptr) == 0 && *allegro_errno == 0;
}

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
        if (reason != 0) {
            const size_t used = strlen(error);
            snprintf(error + used, error_size - used, ": %s", strerror(reason));
        }
        return -1;
    }
    const int written = save_picture(replacement.temporary);
    if (finish_replacement(replacement, written) != 0) {
        format_quoted(error, error_size, "cannot write '%s'", path);
        return -1;
    }
    return 0;
}
