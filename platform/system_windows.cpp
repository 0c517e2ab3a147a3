// The system layer on Windows.

// rand_s is declared only when this is defined before the C library's headers.
#define _CRT_RAND_S
#include "platform/system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

const char TEXT_LINE_END[] = "\r\n";
const char PATH_SEPARATORS[] = "/\\";

enum {
    TEMPORARY_NAME_TRIES = 100,  // each name taken by another file costs one try
    TEMPORARY_RANDOM_LENGTH = 12, // 62^12 names: none that anyone could plant ahead
    TEMPORARY_SLOTS = 64,         // temporary files open at once
    NAME_LIMIT = 255,             // the longest name of a file in a folder
};

static const char NAME_CHARACTERS[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
static const char TEMPORARY_SUFFIX[] = ".tmp";

// The errno value nearest to the system's last error.
static int errno_of_last_error()
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

// The outcome of a call of a write's that gave 0, or -1 with errno telling why.
static Outcome write_outcome(int result)
{
    return result == 0 ? done() : write_failure();
}

// The outcome of an opening that gave the stream file, or null with errno telling why.
static Outcome opened(FILE *file)
{
    return file != nullptr ? done() : write_failure();
}

// The system's last error as a failed write.
static Outcome last_error_failure()
{
    return failure(OUTCOME_CANNOT_WRITE, errno_of_last_error());
}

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

// ---- Temporary files, removed by Ctrl-C and Ctrl-Break ----------------------------------------
// The console's handler runs on a thread of its own, which the lock keeps apart from the
// recording and forgetting of the files. Each is opened for deleting while it is open, so that
// the handler can remove it; the name is gone once the process, ending, closes it.

struct TemporaryFiles {
    CRITICAL_SECTION lock;
    bool used[TEMPORARY_SLOTS];
    char paths[TEMPORARY_SLOTS][TEMPORARY_PATH_SIZE];
    int recorded;

    TemporaryFiles() : used(), paths(), recorded(0) { InitializeCriticalSection(&lock); }
};

static TemporaryFiles &temporaries()
{
    static TemporaryFiles files;
    return files;
}

// The console's control events that end the process: the files are removed, then the next
// handler runs, at last the system's, which ends the process.
static BOOL WINAPI remove_temporaries_on_break(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    TemporaryFiles &files = temporaries();
    EnterCriticalSection(&files.lock);
    for (int i = 0; i < TEMPORARY_SLOTS; ++i) {
        if (files.used[i])
            DeleteFileA(files.paths[i]);
    }
    LeaveCriticalSection(&files.lock);
    return FALSE;
}

// Under the lock.
static void forget_temporary(TemporaryFiles &files, const char *path)
{
    for (int i = 0; i < TEMPORARY_SLOTS; ++i) {
        if (files.used[i] && strcmp(files.paths[i], path) == 0) {
            files.used[i] = false;
            if (--files.recorded == 0)
                SetConsoleCtrlHandler(remove_temporaries_on_break, FALSE);
            return;
        }
    }
}

// Under the lock: makes the file under a fresh name, the random part at random_part of path,
// and records it. The handle, or INVALID_HANDLE_VALUE (errno tells why).
static HANDLE make_recorded_file(TemporaryFiles &files, char *path, char *random_part)
{
    int slot = 0;
    while (slot < TEMPORARY_SLOTS && files.used[slot])
        ++slot;
    if (slot == TEMPORARY_SLOTS) {
        errno = EMFILE;
        return INVALID_HANDLE_VALUE;
    }
    // CREATE_NEW creates the file or fails: a file planted under the name is never opened.
    for (int tries = 0; tries < TEMPORARY_NAME_TRIES; ++tries) {
        if (fill_random_name(random_part) != 0) {
            errno = EIO;
            return INVALID_HANDLE_VALUE;
        }
        const HANDLE handle =
            CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            memcpy(files.paths[slot], path, strlen(path) + 1);
            files.used[slot] = true;
            if (++files.recorded == 1)
                SetConsoleCtrlHandler(remove_temporaries_on_break, TRUE);
            return handle;
        }
        errno = errno_of_last_error();
        if (errno != EEXIST)
            return INVALID_HANDLE_VALUE;
    }
    return INVALID_HANDLE_VALUE; // errno: EEXIST, every name tried was taken
}

// create_temporary_file's stream, or null with errno telling why. Windows keeps no Unix mode: a
// new file is writable, as fopen makes it.
static FILE *make_temporary_file(const char *target, char *path)
{
    const char *slash = strrchr(target, '/');
    const char *backslash = strrchr(target, '\\');
    if (backslash != nullptr && (slash == nullptr || backslash > slash))
        slash = backslash;
    const size_t folder_length = slash != nullptr ? static_cast<size_t>(slash - target) + 1 : 0;
    const size_t ending = sizeof TEMPORARY_SUFFIX - 1 + TEMPORARY_RANDOM_LENGTH;
    // The name is cut to leave room for the ending in a name of NAME_LIMIT characters.
    size_t name_length = strlen(target) - folder_length;
    if (name_length > NAME_LIMIT - ending)
        name_length = NAME_LIMIT - ending;
    if (folder_length + name_length + ending >= TEMPORARY_PATH_SIZE) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    memcpy(path, target, folder_length + name_length);
    char *suffix = path + folder_length + name_length;
    memcpy(suffix, TEMPORARY_SUFFIX, sizeof TEMPORARY_SUFFIX - 1);
    char *random_part = suffix + sizeof TEMPORARY_SUFFIX - 1;
    random_part[TEMPORARY_RANDOM_LENGTH] = '\0';
    TemporaryFiles &files = temporaries();
    EnterCriticalSection(&files.lock);
    const HANDLE handle = make_recorded_file(files, path, random_part);
    const int reason = errno;
    LeaveCriticalSection(&files.lock);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = reason;
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    FILE *file = fd >= 0 ? _fdopen(fd, "wb") : nullptr;
    if (file == nullptr) {
        const int failed = errno;
        if (fd >= 0)
            _close(fd);
        else
            CloseHandle(handle);
        remove_temporary_file(path);
        errno = failed;
    }
    return file;
}

Outcome create_temporary_file(const char *target, const struct stat *, char *path, FILE *&file)
{
    file = make_temporary_file(target, path);
    return opened(file);
}

Outcome move_temporary_file(const char *from, const char *to)
{
    TemporaryFiles &files = temporaries();
    EnterCriticalSection(&files.lock);
    // rename fails on Windows when the target exists. Write-through returns only once the move
    // is on the disk.
    const bool moved =
        MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    const int reason = moved ? 0 : errno_of_last_error();
    if (moved)
        forget_temporary(files, from);
    LeaveCriticalSection(&files.lock);
    return moved ? done() : failure(OUTCOME_CANNOT_WRITE, reason);
}

void remove_temporary_file(const char *path)
{
    const int reason = errno;
    TemporaryFiles &files = temporaries();
    EnterCriticalSection(&files.lock);
    DeleteFileA(path);
    forget_temporary(files, path);
    LeaveCriticalSection(&files.lock);
    errno = reason;
}

// ---- Files written in place, and what a path names ----------------------------------------------

// A stream on fd, which is closed when the stream cannot be made.
static FILE *stream_on(int fd)
{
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

Outcome open_in_place(const char *path, FILE *&file)
{
    file = stream_on(_open(path, _O_WRONLY | _O_BINARY));
    return opened(file);
}

// A lock of the whole file, as far as it may ever grow.
static BOOL lock_whole_file(HANDLE handle, bool lock)
{
    OVERLAPPED from_start{};
    return lock ? LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &from_start)
                : UnlockFileEx(handle, 0, MAXDWORD, MAXDWORD, &from_start);
}

Outcome lock_file(FILE *file)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE || !lock_whole_file(handle, true))
        return last_error_failure();
    return done();
}

// The system ends a lock of a closed file only at some time after: it is ended here first.
Outcome unlock_file(FILE *file)
{
    if (fflush(file) != 0)
        return write_failure();
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE || !lock_whole_file(handle, false))
        return last_error_failure();
    return done();
}

Outcome open_descriptor(int descriptor, FILE *&file)
{
    const int fd = _dup(descriptor);
    if (fd >= 0)
        _setmode(fd, _O_BINARY);
    file = stream_on(fd);
    return opened(file);
}

Outcome check_writable(const char *path)
{
    return write_outcome(_access(path, 2));
}

// Making the file longer reserves its room on NTFS; the contents stay as they are.
Outcome reserve_file_size(FILE *file, long long size)
{
    const int fd = _fileno(file);
    const long long length = _filelengthi64(fd);
    if (length < 0)
        return write_failure();
    if (size <= length)
        return done();
    const errno_t error = _chsize_s(fd, size);
    return error == 0 ? done() : failure(OUTCOME_CANNOT_WRITE, error);
}

Outcome end_file_here(FILE *file)
{
    if (fflush(file) != 0)
        return write_failure();
    const long long end = _ftelli64(file);
    if (end < 0)
        return write_failure();
    const errno_t error = _chsize_s(_fileno(file), end);
    return error == 0 ? done() : failure(OUTCOME_CANNOT_WRITE, error);
}

Outcome sync_file(FILE *file)
{
    if (fflush(file) != 0)
        return write_failure();
    return write_outcome(_commit(_fileno(file)));
}

// move_temporary_file has put the move on the disk already.
Outcome sync_folder_entry(const char *)
{
    return done();
}

void flush_screen_output()
{
    // A wait of no time for no object: the message wait is what flushes Wine's window surfaces.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

// Vorn does not follow links on Windows, and names no descriptor by a path: the path is the file.
Outcome resolve_links(const char *path, char *target, size_t size, int *descriptor)
{
    *descriptor = -1;
    if (strlen(path) >= size)
        return failure(OUTCOME_CANNOT_WRITE, ENAMETOOLONG);
    strcpy(target, path);
    return done();
}

// The identity of the file that handle has open.
static Outcome identify_handle(HANDLE handle, FileIdentity &identity)
{
    BY_HANDLE_FILE_INFORMATION information;
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(handle, &information))
        return failure(OUTCOME_CANNOT_READ, ENOENT);
    identity = {information.dwVolumeSerialNumber,
                (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) |
                    information.nFileIndexLow,
                (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0, false};
    return done();
}

Outcome destination_of(const char *path, std::string &destination)
{
    char *full = _fullpath(nullptr, path, 0);
    if (full == nullptr)
        return write_failure();
    destination = full;
    free(full);
    for (char &ch : destination)
        ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch == '\\' ? '/' : ch;
    return done();
}

Outcome identify_descriptor(int descriptor, FileIdentity &identity)
{
    return identify_handle(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)), identity);
}

Outcome identify_file(const char *path, FileIdentity &identity)
{
    const HANDLE handle =
        CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failure(OUTCOME_CANNOT_READ, errno_of_last_error());
    const Outcome identified = identify_handle(handle, identity);
    CloseHandle(handle);
    return identified;
}

bool same_file(const FileIdentity &a, const FileIdentity &b)
{
    return a.device == b.device && a.index == b.index;
}

int descriptor_named(const char *path)
{
    FileIdentity named, out;
    if (identify_file(path, named).failed() || !named.regular ||
        identify_handle(reinterpret_cast<HANDLE>(_get_osfhandle(1)), out).failed())
        return -1;
    return same_file(named, out) ? 1 : -1;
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

const void *load_module_symbol(const char *name, const char *, const char *,
                               ModuleFailure &failure)
{
    failure = {MODULE_NOT_FOUND, name, name, "", ENOSYS};
    return nullptr;
}
