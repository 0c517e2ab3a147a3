// Whole processes run by the benchmarks: their wall time and peak memory.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

extern char **environ;

namespace bench {

struct Run {
    double seconds = -1; // -1: it did not run or failed
    double peak_mib = 0;
};

// Runs argv (its output to /dev/null) and waits for it: wall time and peak resident memory.
inline Run run_process(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) &&
            WEXITSTATUS(status) == 0) {
            run.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            run.peak_mib = usage.ru_maxrss / 1024.0;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
    return run;
}

// dd writing bytes bytes of zeros into path in 1 MiB blocks: the floor a writer of as many bytes
// is measured against.
inline Run dd_writing(long bytes, const std::string &path)
{
    return run_process({"dd", "if=/dev/zero", "of=" + path, "bs=1M",
                        "count=" + std::to_string(bytes), "iflag=count_bytes"});
}

} // namespace bench
