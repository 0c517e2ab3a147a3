// Whole-file replacement through a temporary file in the target's folder.
#include "app/replace_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

// Creates an empty, new temporary file named after the target, with the mode that the file it
// replaces has (a new file: the mode that fopen would give it); 0 or -1.
static int make_temporary(FileReplacement &replacement, const struct stat *existing)
{
    if (snprintf(replacement.temporary, sizeof replacement.temporary, "%s.tmpXXXXXX",
                 replacement.target) >= static_cast<int>(sizeof replacement.temporary))
        return -1;
#ifdef _WIN32
    if (_mktemp_s(replacement.temporary, strlen(replacement.temporary) + 1) != 0)
        return -1;
    int fd = open(replacement.temporary, O_CREAT | O_EXCL | O_WRONLY | O_BINARY, 0644);
#else
    int fd = mkstemp(replacement.temporary);
#endif
    if (fd < 0)
        return -1;
#ifndef _WIN32
    mode_t mode;
    if (existing != nullptr) {
        mode = existing->st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
#else
    (void)existing;
#endif
    close(fd);
    return 0;
}

static int move_over(const char *from, const char *to)
{
#ifdef _WIN32
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) ? 0 : -1;
#else
    return rename(from, to);
#endif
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
    if (written && move_over(replacement.temporary, replacement.target) == 0)
        return 0;
    remove(replacement.temporary);
    return -1;
}
