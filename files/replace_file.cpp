// Whole-file replacement through a temporary file in the target's folder.
#include "files/replace_file.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "platform/system.h"

// A new temporary file named after the target, with the mode of the file it replaces.
static int make_temporary(FileReplacement &replacement, const struct stat *existing)
{
    if (snprintf(replacement.temporary, sizeof replacement.temporary, "%s.tmpXXXXXX",
                 replacement.target) >= static_cast<int>(sizeof replacement.temporary))
        return -1;
    return create_temporary_file(replacement.temporary, existing);
}

int begin_replacement(FileReplacement &replacement, const char *path)
{
    if (strlen(path) >= sizeof replacement.target)
        return -1;
    strcpy(replacement.target, path);
    struct stat info;
    int exists = stat(path, &info) == 0;
    replacement.direct = exists && !S_ISREG(info.st_mode);
    if (replacement.direct) {
        strcpy(replacement.temporary, path);
        return 0;
    }
    return make_temporary(replacement, exists ? &info : nullptr);
}

int finish_replacement(FileReplacement &replacement, int written)
{
    if (replacement.direct)
        return written ? 0 : -1;
    if (written && move_file_over(replacement.temporary, replacement.target) == 0)
        return 0;
    remove(replacement.temporary);
    return -1;
}
