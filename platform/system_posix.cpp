// The system layer on Linux and other POSIX systems.
#include "platform/system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <initializer_list>
#include <pthread.h>
#include <string>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/limits.h"

const char TEXT_LINE_END[] = "\n";
const char PATH_SEPARATORS[] = "/";
const bool FILE_NAMES_IGNORE_CASE = false;

enum {
    TEMPORARY_NAME_TRIES = 100,  // each name taken by another file costs one try
    TEMPORARY_RANDOM_LENGTH = 12, // 62^12 names: none that another user could plant ahead
    LINK_BOUND = 40,             // links followed for one path, as many as Linux follows
};

static const char NAME_CHARACTERS[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// TEMPORARY_RANDOM_LENGTH random characters from NAME_CHARACTERS into name. 0, or -1 (errno
// tells why).
static int fill_random_name(char *name)
{
    unsigned char bytes[TEMPORARY_RANDOM_LENGTH];
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno != EINTR)
            return -1;
        if (n > 0)
            got += static_cast<size_t>(n);
    }
    for (size_t i = 0; i < sizeof bytes; ++i)
        name[i] = NAME_CHARACTERS[bytes[i] % (sizeof NAME_CHARACTERS - 1)];
    return 0;
}

// Closes fd and removes the file path that it was opened on, keeping errno.
static void discard_file(int fd, const char *path)
{
    const int reason = errno;
    close(fd);
    unlink(path);
    errno = reason;
}

FILE *create_temporary_file(const char *target, const struct stat *existing, char *path,
                            size_t size)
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
    // A new file gets 0666 less the umask from the system, as fopen's file does. The copy of an
    // existing file starts private and takes that file's mode once it is ours.
    const mode_t mode = existing != nullptr ? S_IRUSR | S_IWUSR : 0666;
    // O_EXCL creates the file or fails: a file or a link planted under the name is never
    // followed or opened.
    int fd = -1;
    for (int tries = 0; fd < 0; ++tries) {
        if (tries == TEMPORARY_NAME_TRIES || fill_random_name(random_part) != 0)
            return nullptr; // errno: EEXIST when every name tried was taken
        fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return nullptr;
    }
    if (existing != nullptr && fchmod(fd, existing->st_mode & 07777) != 0) {
        discard_file(fd, path);
        return nullptr;
    }
    FILE *file = fdopen(fd, "wb");
    if (file == nullptr)
        discard_file(fd, path);
    return file;
}

FILE *open_in_place(const char *path)
{
    const int fd = open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    // fdopen's "w" does not truncate: the file stays as it was until it is written.
    FILE *file = fdopen(fd, "wb");
    if (file == nullptr) {
        const int reason = errno;
        close(fd);
        errno = reason;
    }
    return file;
}

int check_writable(const char *path)
{
    return faccessat(AT_FDCWD, path, W_OK, AT_EACCESS);
}

int reserve_file_size(FILE *file, long long size)
{
    if (size <= 0)
        return 0;
    const int error = posix_fallocate(fileno(file), 0, static_cast<off_t>(size));
    if (error == 0 || error == EOPNOTSUPP || error == EINVAL)
        return 0;
    errno = error;
    return -1;
}

int end_file_here(FILE *file)
{
    if (fflush(file) != 0)
        return -1;
    const off_t end = ftello(file);
    if (end < 0)
        return -1;
    return ftruncate(fileno(file), end);
}

int sync_file(FILE *file)
{
    if (fflush(file) != 0)
        return -1;
    return fsync(fileno(file));
}

int move_file_over(const char *from, const char *to)
{
    return rename(from, to);
}

int sync_folder_entry(const char *path)
{
    std::string folder = path;
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        folder = ".";
    else
        folder.resize(slash == 0 ? 1 : slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int synced = fsync(fd);
    const int reason = errno;
    if (close(fd) != 0)
        return -1;
    errno = reason;
    return synced;
}

// The X11 driver sends every drawing to the server itself.
void flush_screen_output() {}

int resolve_links(const char *path, char *target, size_t size)
{
    std::string current = path;
    for (int followed = 0;; ++followed) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return -1;
            break; // no file yet: the write makes one under this name
        }
        if (!S_ISLNK(info.st_mode))
            break;
        if (followed == LINK_BOUND) {
            errno = ELOOP;
            return -1;
        }
        std::string link(size, '\0');
        const ssize_t n = readlink(current.c_str(), &link[0], link.size());
        if (n < 0)
            return -1;
        if (static_cast<size_t>(n) == link.size()) {
            errno = ENAMETOOLONG;
            return -1;
        }
        link.resize(static_cast<size_t>(n));
        // A relative link names a file from the folder that the link is in.
        const size_t slash = current.rfind('/');
        if (link[0] != '/' && slash != std::string::npos)
            link.insert(0, current, 0, slash + 1);
        current = link;
    }
    if (current.size() >= size) {
        errno = ENAMETOOLONG;
        return -1;
    }
    memcpy(target, current.c_str(), current.size() + 1);
    return 0;
}

// The library's background thread wakes every millisecond to look for X events, which it
// handles only every 10 ms; a slack of 9 ms lets the kernel wake it together with other work
// without delaying any event.
enum { LIBRARY_TIMER_SLACK_NS = 9000000 };

void begin_lenient_library_timers()
{
    prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(LIBRARY_TIMER_SLACK_NS));
}

void end_lenient_library_timers()
{
    prctl(PR_SET_TIMERSLACK, 0UL); // 0: the thread's default slack again
}

static pthread_mutex_t input_mutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t input_arrived = PTHREAD_COND_INITIALIZER;
static bool input_pending = false;

void wait_for_input(int timeout_ms)
{
    timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_nsec += static_cast<long>(timeout_ms) * 1000000L;
    until.tv_sec += until.tv_nsec / 1000000000L;
    until.tv_nsec %= 1000000000L;
    pthread_mutex_lock(&input_mutex);
    while (!input_pending) {
        if (pthread_cond_timedwait(&input_arrived, &input_mutex, &until) != 0)
            break; // the time is up (or the wait failed): the caller polls anyway
    }
    input_pending = false;
    pthread_mutex_unlock(&input_mutex);
}

void signal_input()
{
    pthread_mutex_lock(&input_mutex);
    input_pending = true;
    pthread_cond_signal(&input_arrived);
    pthread_mutex_unlock(&input_mutex);
}

// The folder of the running executable, from the system rather than from argv[0], with its
// final '/'; "" when it cannot be found.
static std::string program_folder()
{
    std::string path(PATH_BUFFER_SIZE, '\0');
    const ssize_t n = readlink("/proc/self/exe", &path[0], path.size() - 1);
    if (n <= 0)
        return "";
    path.resize(static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

const void *load_module_symbol(const char *name, const char *folder, const char *symbol,
                               char *error, size_t error_size)
{
    const std::string here = program_folder();
    std::string tried;
    for (const std::string &path : {here + name, here + folder + "/" + name}) {
        void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            tried = path;
            continue;
        }
        if (const void *address = dlsym(module, symbol))
            return address;
        snprintf(error, error_size, "'%s' is no module of this program", path.c_str());
        dlclose(module);
        return nullptr;
    }
    snprintf(error, error_size, "cannot load '%s': %s", tried.c_str(), dlerror());
    return nullptr;
}
