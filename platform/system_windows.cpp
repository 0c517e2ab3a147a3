// The system layer on Windows.
#include "platform/system.h"

#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

int create_temporary_file(char *path_template, const struct stat *)
{
    if (_mktemp_s(path_template, strlen(path_template) + 1) != 0)
        return -1;
    int fd = _open(path_template, _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return -1;
    _close(fd);
    return 0;
}

int move_file_over(const char *from, const char *to)
{
    // rename fails on Windows when the target exists.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) ? 0 : -1;
}

int run_isolated(int (*)(const char *), const char *)
{
    return 1;
}

void flush_screen_output()
{
    // A wait of no time for no object: the message wait is what flushes Wine's window surfaces.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

int executable_path(char *path, size_t size)
{
    DWORD n = GetModuleFileNameA(nullptr, path, static_cast<DWORD>(size));
    return n > 0 && n < size ? 0 : -1;
}

char *last_path_separator(char *path)
{
    char *slash = strrchr(path, '/');
    char *backslash = strrchr(path, '\\');
    return backslash != nullptr && (slash == nullptr || backslash > slash) ? backslash : slash;
}
