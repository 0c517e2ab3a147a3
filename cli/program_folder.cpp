// The running executable's own path, from the system rather than from argv[0], which may be a
// bare name found through PATH or a link elsewhere.
#include "cli/program_folder.h"

#include <cstdio>
#include <cstring>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

enum { EXECUTABLE_PATH_SIZE = 4096 };

// 0 and the NUL-terminated path, or -1.
static int executable_path(char *path, size_t size)
{
#ifdef _WIN32
    const DWORD n = GetModuleFileNameA(nullptr, path, static_cast<DWORD>(size));
    return n > 0 && n < size ? 0 : -1;
#else
    const ssize_t n = readlink("/proc/self/exe", path, size - 1);
    if (n <= 0)
        return -1;
    path[n] = '\0';
    return 0;
#endif
}

static char *last_separator(char *path)
{
    char *slash = strrchr(path, '/');
#ifdef _WIN32
    char *backslash = strrchr(path, '\\');
    if (backslash != nullptr && (slash == nullptr || backslash > slash))
        slash = backslash;
#endif
    return slash;
}

int path_beside_program(char *path, size_t size, const char *name)
{
    char exe[EXECUTABLE_PATH_SIZE];
    if (executable_path(exe, sizeof exe) != 0)
        return -1;
    char *separator = last_separator(exe);
    if (separator == nullptr)
        return -1;
    separator[1] = '\0';
    const int written = snprintf(path, size, "%s%s", exe, name);
    return written > 0 && static_cast<size_t>(written) < size ? 0 : -1;
}
