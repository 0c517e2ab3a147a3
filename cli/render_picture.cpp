// Writing the tree picture as the BMP file that the program's Export writes, through the safe
// replacement of the target that every write of Vorn goes through.
#include "cli/render_picture.h"

#include <cerrno>
#include <cstdio>

#include "cli/headless.h"
#include "cli/printable.h"
#include "draw/picture.h"
#include "files/picture_file.h"
#include "model/tree_store.h"

static int out_of_memory(char *error, int error_size)
{
    snprintf(error, error_size, "cannot make the picture: not enough memory");
    return -1;
}

int write_tree_picture(const char *path, int depth, char *error, int error_size)
{
    const PictureFonts fonts = embedded_picture_fonts();
    TreePicture picture;
    if (make_tree_picture(SyntaxTree, fonts, picture) != 0)
        return out_of_memory(error, error_size);
    errno = 0;
    const int result = write_picture_file(path, picture, fonts, depth);
    if (result == PICTURE_NO_MEMORY)
        return out_of_memory(error, error_size);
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
