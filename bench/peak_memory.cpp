// bench_peak_memory OUTPUT COMMAND [ARG...]: runs the command and writes its peak memory in kB.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

// Exits with the command's status (128 + the signal that ended it); the benchmark table reads
// OUTPUT, one benchmark process at a time.
int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: bench_peak_memory OUTPUT COMMAND [ARG...]\n");
        return 2;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        perror(argv[2]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        perror("bench_peak_memory");
        return 2;
    }
    FILE *out = fopen(argv[1], "w");
    if (out != nullptr) {
        fprintf(out, "%ld\n", usage.ru_maxrss);
        fclose(out);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
