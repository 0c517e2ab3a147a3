// The command-line tests' subprocess harness: fork, a pipe per output stream, exec.
#include "tests/test_cli_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// Reads both pipes to their ends, together, so that neither can fill and stall the child.
static void drain(int out_fd, int err_fd, std::string &out, std::string &err)
{
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string *sinks[2] = {&out, &err};
    int open_count = 2;
    char buffer[65536];
    while (open_count > 0) {
        if (poll(fds, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
}

// The child's side, after fork: the folder, the environment and the limits of setup, then the
// program.
[[noreturn]] static void exec_child(const std::vector<std::string> &args, const std::string &dir,
                                    const CliSetup &setup)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(setup.program.c_str()));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    if (chdir(dir.c_str()) != 0)
        _exit(126);
    unsetenv("DISPLAY");
    if (setup.file_size >= 0) {
        // Past the limit a write fails with EFBIG instead of killing the process.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {static_cast<rlim_t>(setup.file_size),
                              static_cast<rlim_t>(setup.file_size)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (setup.address_space >= 0) {
        const rlimit limit = {static_cast<rlim_t>(setup.address_space),
                              static_cast<rlim_t>(setup.address_space)};
        setrlimit(RLIMIT_AS, &limit);
    }
    execv(setup.program.c_str(), argv.data());
    _exit(127);
}

CliRun run_cli(const std::vector<std::string> &args, const std::string &dir,
               const CliSetup &setup)
{
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
        return {-1, "", "pipe failed"};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        close(out_pipe[0]);
        close(err_pipe[0]);
        close(out_pipe[1]);
        close(err_pipe[1]);
        exec_child(args, dir, setup);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    CliRun run{-1, "", ""};
    drain(out_pipe[0], err_pipe[0], run.out, run.err);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

pid_t start_cli(const std::vector<std::string> &args, const std::string &dir,
                const CliSetup &setup)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(setup.output_fd >= 0 ? setup.output_fd : null, 1);
        dup2(null, 2);
        for (int signal_number = 1; signal_number < NSIG; ++signal_number)
            signal(signal_number, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        exec_child(args, dir, setup);
    }
    return pid;
}
