// The system layer on Windows.

// rand_s is declared only when this is defined before the C library's headers.
#define _CRT_RAND_S
#include "platform/system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

const char TEXT_LINE_END[] = "\r\n";
const char PATH_SEPARATORS[] = "/\\";
const bool FILE_NAMES_IGNORE_CASE = true;

enum {
    TEMPORARY_NAME_TRIES = 100,  // each name taken by another file costs one try
    TEMPORARY_RANDOM_LENGTH = 12, // 62^12 names: none that anyone could plant ahead
};

static const char NAME_CHARACTERS[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// TEMPORARY_RANDOM_LENGTH random characters from NAME_CHARACTERS into name. 0, or -1.
static int fill_random_name(char *name)
{
    for (int i = 0; i < TEMPORARY_RANDOM_LENGTH; ++i) {
        unsigned int value;
        if (rand_s(&value) != 0)
            return -1;
        name[i] = NAME_CHARACTERS[value % (sizeof NAME_CHARACTERS - 1)];
    }
    return 0;
}

// Closes fd and removes the file path that it was opened on, keeping errno.
static void discard_file(int fd, const char *path)
{
    const int reason = errno;
    _close(fd);
    _unlink(path);
    errno = reason;
}

// Windows keeps no Unix mode: a new file is writable, as fopen makes it.
FILE *create_temporary_file(const char *target, const struct stat *, char *path, size_t size)
{
    static const char SUFFIX[] = ".tmp";
    const size_t length = strlen(target);
    if (length + sizeof SUFFIX - 1 + TEMPORARY_RANDOM_LENGTH >= size) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    memcpy(path, target, length);
    memcpy(path + length, SUFFIX, sizeof SUFFIX - 1);
    char *random_part = path + length + sizeof SUFFIX - 1;
    random_part[TEMPORARY_RANDOM_LENGTH] = '\0';
    int fd = -1;
    for (int tries = 0; fd < 0; ++tries) {
        if (tries == TEMPORARY_NAME_TRIES || fill_random_name(random_part) != 0)
            return nullptr;
        fd = _open(path, _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd < 0 && errno != EEXIST)
            return nullptr;
    }
    FILE *file = _fdopen(fd, "wb");
    if (file == nullptr)
        discard_file(fd, path);
    return file;
}

FILE *open_in_place(const char *path)
{
    const int fd = _open(path, _O_WRONLY | _O_BINARY);
    if (fd < 0)
        return nullptr;
    FILE *file = _fdopen(fd, "wb");
    if (file == nullptr) {
        const int reason = errno;
        _close(fd);
        errno = reason;
    }
    return file;
}

int check_writable(const char *path)
{
    return _access(path, 2);
}

// Making the file longer reserves its room on NTFS; the contents stay as they are.
int reserve_file_size(FILE *file, long long size)
{
    const int fd = _fileno(file);
    const long long length = _filelengthi64(fd);
    if (length < 0)
        return -1;
    if (size <= length)
        return 0;
    const errno_t error = _chsize_s(fd, size);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

int end_file_here(FILE *file)
{
    if (fflush(file) != 0)
        return -1;
    const long long end = _ftelli64(file);
    if (end < 0)
        return -1;
    const errno_t error = _chsize_s(_fileno(file), end);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

int sync_file(FILE *file)
{
    if (fflush(file) != 0)
        return -1;
    return _commit(_fileno(file));
}

int move_file_over(const char *from, const char *to)
{
    // rename fails on Windows when the target exists. Write-through returns only once the move
    // is on the disk.
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        errno = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        errno = EACCES;
        break;
    default:
        errno = EIO;
    }
    return -1;
}

// move_file_over has put the move on the disk already.
int sync_folder_entry(const char *)
{
    return 0;
}

void flush_screen_output()
{
    // A wait of no time for no object: the message wait is what flushes Wine's window surfaces.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

// Vorn does not follow links on Windows: the path is the file.
int resolve_links(const char *path, char *target, size_t size)
{
    if (strlen(path) >= size) {
        errno = ENAMETOOLONG;
        return -1;
    }
    strcpy(target, path);
    return 0;
}

// Sleep is coarse already on Windows: nothing to relax.
void begin_lenient_library_timers() {}
void end_lenient_library_timers() {}

// An auto-reset event: set by the library's input thread, reset by the wait that it ends.
static HANDLE input_event()
{
    static HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    return event;
}

// A wait for messages too: under Wine each one brings to the display what was drawn before it,
// and Wine copies a frame to the window on a thread of its own, at times only after the flush of
// the pass that drew it: every rest flushes once more.
void wait_for_input(int timeout_ms)
{
    HANDLE event = input_event();
    MsgWaitForMultipleObjects(event != nullptr ? 1 : 0, &event, FALSE,
                              static_cast<DWORD>(timeout_ms), QS_ALLINPUT);
}

void signal_input()
{
    if (input_event() != nullptr)
        SetEvent(input_event());
}

const void *load_module_symbol(const char *name, const char *, const char *, char *error,
                               size_t error_size)
{
    snprintf(error, error_size, "this build loads no module such as '%s'", name);
    return nullptr;
}
