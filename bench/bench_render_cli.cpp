// The picture file of vorn-render: the library's save_bmp and vorn-render's row writer on the
// typical picture and on the largest one (508 negations, 675 x 40,740), at both colour depths,
// and whole runs of the executable that write them.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "resources/resource_loader.h"
#include "files/bmp_writer.h"
#include "resources/archive.h"
#include "draw/tree_image.h"
#include "model/message.h"
#include "model/parser.h"
#include "model/tree_store.h"

extern char **environ;

namespace {

std::string typical()
{
    return "a & (b | !c)";
}

// The deepest tree a 509-character proposition allows: the tallest picture.
std::string negation_chain()
{
    return std::string(508, '!') + "a";
}

// A file in a folder of this run's own, removed when the process ends.
std::string scratch_file(const char *name)
{
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/vorn-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            abort();
        dir = pattern;
        atexit([] { system(("rm -rf '" + dir + "'").c_str()); });
    }
    return dir + "/" + name;
}

bool start_library()
{
    static int started = -1;
    if (started >= 0)
        return started == 1;
    set_uformat(U_ASCII);
    started = 0;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return false;
    packfile_password(VORN_ARCHIVE_PASSWORD);
    resource_archive = load_checked_archive(VORN_ARCHIVE_FILE);
    packfile_password(nullptr);
    if (resource_archive == nullptr)
        return false;
    font = static_cast<FONT *>(resource_archive[RES_FONT].dat);
    started = 1;
    return true;
}

// Validates text and draws its picture at depth; an error message, or nullptr.
const char *make_picture(const std::string &text, int depth)
{
    if (!start_library())
        return "the library or the archive " VORN_ARCHIVE_FILE " cannot be loaded";
    set_message_hook(nullptr);
    set_color_depth(depth);
    std::string copy = text;
    if (validate_proposition(&copy[0]) != 0)
        return "the proposition was refused";
    if (render_tree_image() != 0)
        return "the picture cannot be made";
    return nullptr;
}

long file_size(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

int library_writer(const char *path, BITMAP *bmp)
{
    return save_bmp(path, bmp, nullptr);
}

// The row writer on a stream of its own, as the picture file gives it one.
int rows_writer(const char *path, BITMAP *bmp)
{
    FILE *file = fopen(path, "wb");
    if (file == nullptr)
        return -1;
    const int written = write_bmp_rows(file, bmp);
    return fclose(file) == 0 ? written : -1;
}

void write_picture(benchmark::State &state, std::string (*make_text)(),
                   int (*writer)(const char *, BITMAP *))
{
    const int depth = static_cast<int>(state.range(0));
    if (const char *problem = make_picture(make_text(), depth)) {
        state.SkipWithError(problem);
        return;
    }
    const std::string path = scratch_file("picture.bmp");
    for (auto _ : state) {
        if (writer(path.c_str(), tree_image) != 0) {
            state.SkipWithError("the picture could not be written");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file_size(path));
    state.counters["width"] = tree_image->w;
    state.counters["height"] = tree_image->h;
    remove(path.c_str());
}

// One whole run of the executable, from spawn to exit: the archive loaded, the proposition
// validated, the picture drawn and written.
void cli_run(benchmark::State &state, std::string (*make_text)())
{
    const std::string text = make_text();
    const std::string output = scratch_file("cli.bmp");
    const std::string depth = std::to_string(state.range(0));
    char *argv[] = {const_cast<char *>(VORN_RENDER), const_cast<char *>("--depth"),
                    const_cast<char *>(depth.c_str()), const_cast<char *>("-o"),
                    const_cast<char *>(output.c_str()), const_cast<char *>(text.c_str()),
                    nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid;
        int status = -1;
        if (posix_spawn(&pid, VORN_RENDER, &quiet, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("vorn-render failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
    remove(output.c_str());
    state.SetLabel("spawn to exit; CPU is the spawner's only");
}

} // namespace

BENCHMARK_CAPTURE(write_picture, save_bmp_typical, typical, library_writer)
    ->Arg(16)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(write_picture, save_bmp_negation_chain, negation_chain, library_writer)
    ->Arg(16)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(write_picture, rows_typical, typical, rows_writer)
    ->Arg(16)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(write_picture, rows_negation_chain, negation_chain, rows_writer)
    ->Arg(16)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cli_run, typical, typical)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(cli_run, negation_chain, negation_chain)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
