// The system layer on Linux and other POSIX systems.
#include "platform/system.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <initializer_list>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/limits.h"

static_assert(FILE_PATH_SIZE == PATH_MAX, "the file rules take the paths that the system takes");

const char TEXT_LINE_END[] = "\n";
const char PATH_SEPARATORS[] = "/";

enum {
    TEMPORARY_NAME_TRIES = 100,  // each name taken by another file costs one try
    TEMPORARY_RANDOM_LENGTH = 12, // 62^12 names: none that another user could plant ahead
    LINK_BOUND = 40,             // links followed for one path, as many as Linux follows
    TEMPORARY_SLOTS = 64,        // temporary files open at once
};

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

static const char NAME_CHARACTERS[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
static const char TEMPORARY_SUFFIX[] = ".tmp";

// ---- Temporary files, removed by the signals that end a process --------------------------------
// A handler may run on any thread of the process, also while another thread records or forgets
// a file. Such a change is a section in which the signals are blocked in its own thread; a
// handler on another thread that meets one defers its signal, which the section's end raises
// again, and a section waits for a handler already running to end.

struct TemporarySlot {
    std::atomic<bool> used;
    // Written only while unused: the file's folder, open while the file is recorded, the file's
    // path and where its name starts in it, the name that the folder knows it by.
    int folder;
    char path[TEMPORARY_PATH_SIZE];
    size_t name_at;
};

static TemporarySlot temporaries[TEMPORARY_SLOTS];
static int temporaries_recorded = 0; // changed only inside a section
// The signals that end a process by default and can be caught. The first six end it as it
// writes whatever was set for them: sent by a person (Ctrl-C, Ctrl-Backslash, a closed
// terminal, kill) or caused by the writing itself (a closed pipe on standard output, the file
// size limit); a handler set for them is called once the files are gone. The others are sent
// by kill and by timers; they are taken only while at their default, since a handler of the
// program's own for them (a timer's) does not end it and must not cost it its files.
static const int REMOVING_SIGNALS[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE,
                                       SIGXFSZ, SIGUSR1, SIGUSR2,   SIGALRM, SIGVTALRM,
                                       SIGPROF, SIGXCPU, SIGIO};
enum {
    REMOVING_SIGNAL_COUNT = sizeof REMOVING_SIGNALS / sizeof REMOVING_SIGNALS[0],
    CHAINED_SIGNAL_COUNT = 6, // the first ones, whose handlers set before are called
};
static struct sigaction previous_actions[REMOVING_SIGNAL_COUNT];
static bool handler_installed[REMOVING_SIGNAL_COUNT];
static std::atomic<int> sections_open{0};
static std::atomic<int> handlers_running{0};
static std::atomic<int> deferred_signal{0};

static sigset_t removing_signals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : REMOVING_SIGNALS)
        sigaddset(&set, signal_number);
    return set;
}

// What was set for the signal before: a handler is called, the default is taken by raising the
// signal again, which stays blocked until this handler returns. A handler is called with its
// signal unblocked: the library's X11 handler restores the default and raises the signal again,
// and when it cannot restore the screen (another thread holds the display) it calls abort()
// right after that raise; unblocked, the raise ends the process by its own signal, as a raise
// after a restored screen does.
static void take_previous_action(int signal_number, siginfo_t *info, void *context)
{
    for (int i = 0; i < REMOVING_SIGNAL_COUNT; ++i) {
        if (REMOVING_SIGNALS[i] != signal_number)
            continue;
        const struct sigaction &previous = previous_actions[i];
        if (previous.sa_handler == SIG_DFL && (previous.sa_flags & SA_SIGINFO) == 0) {
            sigaction(signal_number, &previous, nullptr);
            raise(signal_number);
            continue;
        }
        if (previous.sa_handler == SIG_IGN && (previous.sa_flags & SA_SIGINFO) == 0)
            continue;
        sigset_t own;
        sigemptyset(&own);
        sigaddset(&own, signal_number);
        pthread_sigmask(SIG_UNBLOCK, &own, nullptr);
        if ((previous.sa_flags & SA_SIGINFO) != 0)
            previous.sa_sigaction(signal_number, info, context);
        else
            previous.sa_handler(signal_number);
    }
}

// Only async-signal-safe calls: atomics, unlinkat, sigaction, pthread_sigmask, raise.
static void remove_temporaries_on_signal(int signal_number, siginfo_t *info, void *context)
{
    const int saved_errno = errno;
    handlers_running.fetch_add(1);
    if (sections_open.load() > 0) {
        deferred_signal.store(signal_number);
    } else {
        for (TemporarySlot &slot : temporaries) {
            if (slot.used.load())
                unlinkat(slot.folder, slot.path + slot.name_at, 0);
        }
        take_previous_action(signal_number, info, context);
    }
    handlers_running.fetch_sub(1);
    errno = saved_errno;
}

static void wait_for_handlers()
{
    while (handlers_running.load() > 0)
        sched_yield();
}

static void begin_section(sigset_t &saved)
{
    const sigset_t removing = removing_signals();
    pthread_sigmask(SIG_BLOCK, &removing, &saved);
    sections_open.fetch_add(1);
    wait_for_handlers();
}

static void end_section(const sigset_t &saved)
{
    sections_open.fetch_sub(1);
    wait_for_handlers(); // one that saw the section has stored its signal by then
    const int deferred = deferred_signal.exchange(0);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    if (deferred != 0)
        raise(deferred);
}

// Whether the handler takes the place of current, the action set for REMOVING_SIGNALS[i]: not
// where the signal is ignored, and for the signals past the chained ones only at the default.
static bool taken_over(int i, const struct sigaction &current)
{
    if ((current.sa_flags & SA_SIGINFO) != 0)
        return i < CHAINED_SIGNAL_COUNT;
    if (current.sa_handler == SIG_IGN)
        return false;
    return i < CHAINED_SIGNAL_COUNT || current.sa_handler == SIG_DFL;
}

// Inside a section: the handler is set while any temporary file is recorded, and whatever was
// set before comes back with the last one.
static void install_removing_handlers()
{
    struct sigaction action {};
    action.sa_sigaction = remove_temporaries_on_signal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    action.sa_mask = removing_signals();
    for (int i = 0; i < REMOVING_SIGNAL_COUNT; ++i) {
        struct sigaction current;
        handler_installed[i] = sigaction(REMOVING_SIGNALS[i], nullptr, &current) == 0 &&
                               taken_over(i, current) &&
                               sigaction(REMOVING_SIGNALS[i], &action, &previous_actions[i]) == 0;
    }
}

static void restore_previous_handlers()
{
    for (int i = 0; i < REMOVING_SIGNAL_COUNT; ++i) {
        if (handler_installed[i])
            sigaction(REMOVING_SIGNALS[i], &previous_actions[i], nullptr);
        handler_installed[i] = false;
    }
}

// Inside a section.
static void record_temporary(TemporarySlot &slot, int folder, const char *path, size_t name_at)
{
    slot.folder = folder;
    memcpy(slot.path, path, strlen(path) + 1);
    slot.name_at = name_at;
    slot.used.store(true);
    if (++temporaries_recorded == 1)
        install_removing_handlers();
}

// The recorded file of path, or null.
static TemporarySlot *recorded_slot(const char *path)
{
    for (TemporarySlot &slot : temporaries) {
        if (slot.used.load() && strcmp(slot.path, path) == 0)
            return &slot;
    }
    return nullptr;
}

// Inside a section.
static void forget_temporary(TemporarySlot &slot)
{
    slot.used.store(false);
    close(slot.folder);
    if (--temporaries_recorded == 0)
        restore_previous_handlers();
}

static TemporarySlot *free_slot()
{
    for (TemporarySlot &slot : temporaries) {
        if (!slot.used.load())
            return &slot;
    }
    return nullptr;
}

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

// Inside a section: makes the file under a fresh name in folder, the open folder of path, where
// its name starts at name_at and its random part at random_part, and records it; the record
// then owns folder. The descriptor, or -1 (errno tells why).
static int make_recorded_file(int folder, char *path, size_t name_at, char *random_part,
                              mode_t mode)
{
    TemporarySlot *slot = free_slot();
    if (slot == nullptr) {
        errno = EMFILE;
        return -1;
    }
    // O_EXCL creates the file or fails: a file or a link planted under the name is never
    // followed or opened.
    for (int tries = 0; tries < TEMPORARY_NAME_TRIES; ++tries) {
        if (fill_random_name(random_part) != 0)
            return -1;
        const int fd =
            openat(folder, path + name_at, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            record_temporary(*slot, folder, path, name_at);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1; // errno: EEXIST, every name tried was taken
}

// Gives the file the owner and group of existing, which root may; others may still give it a
// group that they are in. 0 when either was allowed.
static int give_owner(int fd, const struct stat &existing)
{
    if (fchown(fd, existing.st_uid, existing.st_gid) == 0)
        return 0;
    return fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
}

// The owner first, as a change of owner may cut the mode, which comes then.
static int take_over_attributes(int fd, const struct stat &existing)
{
    struct stat made;
    if (fstat(fd, &made) != 0)
        return -1;
    if (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid)
        give_owner(fd, existing); // where neither is allowed, the file stays the writer's
    return fchmod(fd, existing.st_mode & 07777);
}

// create_temporary_file's stream, or null with errno telling why.
static FILE *make_temporary_file(const char *target, const struct stat *existing, char *path)
{
    const char *slash = strrchr(target, '/');
    const size_t folder_length = slash != nullptr ? static_cast<size_t>(slash - target) + 1 : 0;
    const size_t ending = sizeof TEMPORARY_SUFFIX - 1 + TEMPORARY_RANDOM_LENGTH;
    // The name is cut to leave room for the ending in a name of NAME_MAX bytes.
    const size_t name_length = std::min(strlen(target) - folder_length, NAME_MAX - ending);
    if (folder_length + name_length + ending >= TEMPORARY_PATH_SIZE) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    memcpy(path, target, folder_length + name_length);
    char *suffix = path + folder_length + name_length;
    memcpy(suffix, TEMPORARY_SUFFIX, sizeof TEMPORARY_SUFFIX - 1);
    char *random_part = suffix + sizeof TEMPORARY_SUFFIX - 1;
    random_part[TEMPORARY_RANDOM_LENGTH] = '\0';
    // The file is named through its folder: the whole path may be longer than a path may be.
    const std::string folder_path =
        folder_length == 0 ? std::string(".") : std::string(target, folder_length);
    const int folder = open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return nullptr;
    // A new file gets 0666 less the umask from the system, as fopen's file does. The copy of an
    // existing file starts private and takes that file's mode once it is ours.
    const mode_t mode = existing != nullptr ? S_IRUSR | S_IWUSR : 0666;
    sigset_t saved;
    begin_section(saved);
    const int fd = make_recorded_file(folder, path, folder_length, random_part, mode);
    const int reason = errno;
    end_section(saved);
    if (fd < 0) {
        close(folder);
        errno = reason;
        return nullptr;
    }
    FILE *file = nullptr;
    if (existing == nullptr || take_over_attributes(fd, *existing) == 0)
        file = fdopen(fd, "wb");
    if (file == nullptr) {
        const int failed = errno;
        close(fd);
        remove_temporary_file(path);
        errno = failed;
    }
    return file;
}

Outcome create_temporary_file(const char *target, const struct stat *existing, char *path,
                              FILE *&file)
{
    file = make_temporary_file(target, existing, path);
    return opened(file);
}

// Swaps the two names in folder, then removes the old file under the temporary one: to is
// replaced at once, as by a rename, but without the write-out of the new file's data that a file
// system may start on a rename over an existing file (ext4 does, for programs that never sync).
// A new target, or a file system that cannot swap, takes the plain rename.
static int replace_by_exchange(int folder, const char *from, const char *to)
{
    if (renameat2(folder, from, folder, to, RENAME_EXCHANGE) == 0) {
        if (unlinkat(folder, from, 0) == 0 || errno != EISDIR)
            return 0;
        // A folder had taken the target's name meanwhile, which a rename would not replace: it
        // gets its name back.
        renameat2(folder, from, folder, to, RENAME_EXCHANGE);
        errno = EISDIR;
        return -1;
    }
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return -1;
    return renameat(folder, from, folder, to);
}

Outcome move_temporary_file(const char *from, const char *to)
{
    const char *slash = strrchr(to, '/');
    const char *to_name = slash != nullptr ? slash + 1 : to;
    sigset_t saved;
    begin_section(saved);
    TemporarySlot *slot = recorded_slot(from);
    int moved = -1;
    if (slot == nullptr)
        errno = ENOENT;
    else
        moved = replace_by_exchange(slot->folder, slot->path + slot->name_at, to_name);
    const int reason = errno;
    if (moved == 0)
        forget_temporary(*slot);
    end_section(saved);
    errno = reason;
    return write_outcome(moved);
}

void remove_temporary_file(const char *path)
{
    const int reason = errno;
    sigset_t saved;
    begin_section(saved);
    if (TemporarySlot *slot = recorded_slot(path)) {
        unlinkat(slot->folder, slot->path + slot->name_at, 0);
        forget_temporary(*slot);
    }
    end_section(saved);
    errno = reason;
}

// ---- Files written in place, and what a path names ------------------------------------------------

// A stream on fd, which is closed when the stream cannot be made.
static FILE *stream_on(int fd)
{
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

Outcome open_in_place(const char *path, FILE *&file)
{
    file = stream_on(open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY));
    return opened(file);
}

Outcome lock_file(FILE *file)
{
    // A signal that comes meanwhile and does not end the process leaves the wait to go on.
    while (flock(fileno(file), LOCK_EX) != 0) {
        if (errno != EINTR)
            return write_failure();
    }
    return done();
}

Outcome unlock_file(FILE *file)
{
    if (fflush(file) != 0)
        return write_failure();
    return write_outcome(flock(fileno(file), LOCK_UN));
}

// open_descriptor's stream, or null with errno telling why.
static FILE *descriptor_stream(int descriptor)
{
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0)
        return nullptr;
    // Open for reading only, it takes no write: the reason that a write to it would give.
    if ((flags & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return nullptr;
    }
    return stream_on(fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
}

Outcome open_descriptor(int descriptor, FILE *&file)
{
    file = descriptor_stream(descriptor);
    return opened(file);
}

Outcome check_writable(const char *path)
{
    return write_outcome(faccessat(AT_FDCWD, path, W_OK, AT_EACCESS));
}

Outcome reserve_file_size(FILE *file, long long size)
{
    if (size <= 0)
        return done();
    const int error = posix_fallocate(fileno(file), 0, static_cast<off_t>(size));
    if (error == 0 || error == EOPNOTSUPP || error == EINVAL)
        return done();
    return failure(OUTCOME_CANNOT_WRITE, error);
}

Outcome end_file_here(FILE *file)
{
    if (fflush(file) != 0)
        return write_failure();
    const off_t end = ftello(file);
    if (end < 0)
        return write_failure();
    return write_outcome(ftruncate(fileno(file), end));
}

Outcome sync_file(FILE *file)
{
    if (fflush(file) != 0)
        return write_failure();
    return write_outcome(fsync(fileno(file)));
}

Outcome sync_folder_entry(const char *path)
{
    std::string folder = path;
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        folder = ".";
    else
        folder.resize(slash == 0 ? 1 : slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return write_failure();
    const Outcome synced = write_outcome(fsync(fd));
    if (close(fd) != 0)
        return write_failure();
    return synced;
}

// The X11 driver sends every drawing to the server itself.
void flush_screen_output() {}

// The descriptor that path names when it is an entry of this process's folder of open
// descriptors (/proc/PID/fd, or a thread's /proc/PID/task/TID/fd), however that folder is
// reached (/dev/fd, /proc/self/fd); else -1.
static int descriptor_entry(const std::string &path)
{
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.size() > 9 ||
        name.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const std::string folder =
        slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    char *real = realpath(folder.c_str(), nullptr);
    if (real == nullptr)
        return -1;
    const std::string own = "/proc/" + std::to_string(getpid());
    const std::string found = real;
    free(real);
    const bool entry = found == own + "/fd" ||
                       (found.compare(0, own.size() + 6, own + "/task/") == 0 &&
                        found.size() > own.size() + 9 &&
                        found.compare(found.size() - 3, 3, "/fd") == 0);
    return entry ? atoi(name.c_str()) : -1;
}

Outcome resolve_links(const char *path, char *target, size_t size, int *descriptor)
{
    std::string current = path;
    *descriptor = -1;
    for (int followed = 0;; ++followed) {
        // Such an entry is a link to what the descriptor has open, which may be no file at all
        // ("pipe:[N]"), or a file that a rename would take away from the descriptor.
        *descriptor = descriptor_entry(current);
        if (*descriptor >= 0)
            break;
        struct stat info;
        if (lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return write_failure();
            break; // no file yet: the write makes one under this name
        }
        if (!S_ISLNK(info.st_mode))
            break;
        if (followed == LINK_BOUND)
            return failure(OUTCOME_CANNOT_WRITE, ELOOP);
        std::string link(size, '\0');
        const ssize_t n = readlink(current.c_str(), &link[0], link.size());
        if (n < 0)
            return write_failure();
        if (static_cast<size_t>(n) == link.size())
            return failure(OUTCOME_CANNOT_WRITE, ENAMETOOLONG);
        link.resize(static_cast<size_t>(n));
        // A relative link names a file from the folder that the link is in.
        const size_t slash = current.rfind('/');
        if (link[0] != '/' && slash != std::string::npos)
            link.insert(0, current, 0, slash + 1);
        current = link;
    }
    if (current.size() >= size)
        return failure(OUTCOME_CANNOT_WRITE, ENAMETOOLONG);
    memcpy(target, current.c_str(), current.size() + 1);
    return done();
}

int descriptor_named(const char *path)
{
    char target[FILE_PATH_SIZE];
    int descriptor = -1;
    if (resolve_links(path, target, sizeof target, &descriptor).failed() || descriptor >= 0)
        return descriptor;
    struct stat named, out;
    if (stat(target, &named) != 0 || fstat(1, &out) != 0 ||
        !(S_ISREG(named.st_mode) || S_ISFIFO(named.st_mode)))
        return -1;
    return named.st_dev == out.st_dev && named.st_ino == out.st_ino ? 1 : -1;
}

Outcome destination_of(const char *path, std::string &destination)
{
    char target[FILE_PATH_SIZE];
    int descriptor = -1;
    const Outcome resolved = resolve_links(path, target, sizeof target, &descriptor);
    if (resolved.failed())
        return resolved;
    if (descriptor >= 0) {
        destination = "/proc/self/fd/" + std::to_string(descriptor);
        return done();
    }
    const std::string path_named = target;
    const size_t slash = path_named.rfind('/');
    const std::string name =
        slash == std::string::npos ? path_named : path_named.substr(slash + 1);
    // A name that is a folder's own ("", ".", "..") is resolved with it.
    const bool folder_only = name.empty() || name == "." || name == "..";
    const std::string folder = folder_only                  ? path_named
                               : slash == std::string::npos ? std::string(".")
                               : slash == 0                 ? std::string("/")
                                                            : path_named.substr(0, slash);
    char *real = realpath(folder.c_str(), nullptr);
    if (real == nullptr)
        return write_failure();
    destination = real;
    free(real);
    if (!folder_only) {
        if (destination.back() != '/')
            destination += '/';
        destination += name;
    }
    return done();
}

static FileIdentity identity_of(const struct stat &info)
{
    return {static_cast<unsigned long long>(info.st_dev),
            static_cast<unsigned long long>(info.st_ino), S_ISREG(info.st_mode),
            S_ISFIFO(info.st_mode)};
}

Outcome identify_file(const char *path, FileIdentity &identity)
{
    struct stat info;
    if (stat(path, &info) != 0)
        return read_failure();
    identity = identity_of(info);
    return done();
}

Outcome identify_descriptor(int descriptor, FileIdentity &identity)
{
    struct stat info;
    if (fstat(descriptor, &info) != 0)
        return read_failure();
    identity = identity_of(info);
    return done();
}

bool same_file(const FileIdentity &a, const FileIdentity &b)
{
    return a.device == b.device && a.index == b.index;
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
    std::string path(FILE_PATH_SIZE, '\0');
    const ssize_t n = readlink("/proc/self/exe", &path[0], path.size() - 1);
    if (n <= 0)
        return "";
    path.resize(static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

const void *load_module_symbol(const char *name, const char *folder, const char *symbol,
                               ModuleFailure &failure)
{
    const std::string here = program_folder();
    const std::string places[] = {here + name, here + folder + "/" + name};
    for (const std::string &path : places) {
        void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const std::string message = dlerror();
            // A module that is there but cannot be loaded (damaged, or missing a library) is
            // the one to report: the next place is only looked at when it is not there.
            if (access(path.c_str(), F_OK) == 0) {
                failure = {MODULE_NOT_LOADED, path, "", message, 0};
                return nullptr;
            }
            const int missing = errno;
            failure = {MODULE_NOT_FOUND, places[0], places[1], "", missing};
            continue;
        }
        if (const void *address = dlsym(module, symbol))
            return address;
        failure = {MODULE_WITHOUT_SYMBOL, path, "", "", 0};
        dlclose(module);
        return nullptr;
    }
    return nullptr; // failure: neither place holds the module
}
