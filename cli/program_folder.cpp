// The running executable's own path, from the system rather than from argv[0], which may be a
// bare name found through PATH or a link elsewhere.
#include "cli/program_folder.h"

#include <cstdio>
#include <cstring>

#include "platform/system.h"

enum { EXECUTABLE_PATH_SIZE = 4096 };

int path_beside_program(char *path, size_t size, const char *name)
{
    char exe[EXECUTABLE_PATH_SIZE];
    if (executable_path(exe, sizeof exe) != 0)
        return -1;
    char *separator = last_path_separator(exe);
    if (separator == nullptr)
        return -1;
    separator[1] = '\0';
    const int written = snprintf(path, size, "%s%s", exe, name);
    return written > 0 && static_cast<size_t>(written) < size ? 0 : -1;
}
