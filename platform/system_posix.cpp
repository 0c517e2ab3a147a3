// The system layer on Linux and other POSIX systems.
#include "platform/system.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

int create_temporary_file(char *path_template, const struct stat *existing)
{
    int fd = mkstemp(path_template);
    if (fd < 0)
        return -1;
    // mkstemp makes the file private; it takes the mode of the file it replaces, or the mode
    // that fopen would give a new one.
    mode_t mode;
    if (existing != nullptr) {
        mode = existing->st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    close(fd);
    return 0;
}

int move_file_over(const char *from, const char *to)
{
    return rename(from, to);
}

int executable_path(char *path, size_t size)
{
    ssize_t n = readlink("/proc/self/exe", path, size - 1);
    if (n <= 0)
        return -1;
    path[n] = '\0';
    return 0;
}

char *last_path_separator(char *path)
{
    return strrchr(path, '/');
}
