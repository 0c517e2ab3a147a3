// The system layer on Linux and other POSIX systems.
#include "platform/system.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <sys/stat.h>
#include <sys/wait.h>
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

int run_isolated(int (*check)(const char *), const char *argument)
{
    // The verdict travels through a pipe, not the exit status, which a leak checker watching
    // the process (valgrind, a sanitizer) may change on its way out.
    int verdict[2];
    if (pipe(verdict) != 0)
        return 1; // no trial possible: the caller's own attempt is the test
    pid_t child = fork();
    if (child < 0) {
        close(verdict[0]);
        close(verdict[1]);
        return 1;
    }
    if (child == 0) {
        close(verdict[0]);
        // The library's crash handlers would shut the display down over the connection that
        // the child shares with the program: a crash here must only end the child.
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGINT, SIGQUIT})
            signal(sig, SIG_DFL);
        char result = check(argument) ? '1' : '0';
        ssize_t written = write(verdict[1], &result, 1);
        _exit(written == 1 ? 0 : 1);
    }
    close(verdict[1]);
    char result = '0';
    ssize_t got;
    do {
        got = read(verdict[0], &result, 1);
    } while (got < 0 && errno == EINTR);
    close(verdict[0]);
    waitpid(child, nullptr, 0);
    return got == 1 && result == '1';
}

// The X11 driver sends every drawing to the server itself.
void flush_screen_output() {}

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
