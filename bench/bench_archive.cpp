// The archive step of start-up beside one plain load_datafile, as a ratio, at both depths.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "resources/resource_loader.h"

namespace {

bool start_library()
{
    static int started = -1;
    if (started < 0) {
        set_uformat(U_ASCII);
        started = install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
        packfile_password(VORN_ARCHIVE_PASSWORD);
    }
    return started == 1;
}

// 1 when the archive loaded, which is then released.
int plain_load()
{
    DATAFILE *archive = load_datafile(VORN_ARCHIVE_FILE);
    if (archive != nullptr)
        unload_datafile(archive);
    return archive != nullptr;
}

int archive_step()
{
    DATAFILE *archive = load_checked_archive(VORN_ARCHIVE_FILE);
    if (archive != nullptr)
        unload_datafile(archive);
    return archive != nullptr;
}

bool prepared(benchmark::State &state)
{
    if (!start_library()) {
        state.SkipWithError("cannot start the graphics library");
        return false;
    }
    set_color_depth(static_cast<int>(state.range(0)));
    return true;
}

void load_datafile_alone(benchmark::State &state)
{
    if (!prepared(state))
        return;
    for (auto _ : state)
        if (!plain_load()) {
            state.SkipWithError("load_datafile cannot load " VORN_ARCHIVE_FILE);
            return;
        }
}

void archive_step_alone(benchmark::State &state)
{
    if (!prepared(state))
        return;
    for (auto _ : state)
        if (!archive_step()) {
            state.SkipWithError("the archive step refuses " VORN_ARCHIVE_FILE);
            return;
        }
}

double seconds_taken(int (*load)(), int &loaded)
{
    const auto begin = std::chrono::steady_clock::now();
    loaded = load();
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - begin;
    return taken.count();
}

// One iteration is one plain load and one archive step, in turns so that both meet the same
// state of the machine; the iteration's time is the step's, and the counter "ratio" its
// multiple of the plain load's.
void archive_step_over_load_datafile(benchmark::State &state)
{
    if (!prepared(state))
        return;
    double plain = 0, step = 0;
    for (auto _ : state) {
        int plain_loaded = 0, step_loaded = 0;
        plain += seconds_taken(plain_load, plain_loaded);
        const double this_step = seconds_taken(archive_step, step_loaded);
        step += this_step;
        if (!plain_loaded || !step_loaded) {
            state.SkipWithError("the archive does not load both ways");
            return;
        }
        state.SetIterationTime(this_step);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ratio"] = step / plain;
    state.counters["load_datafile_ms"] = plain / runs * 1e3;
    state.counters["step_ms"] = step / runs * 1e3;
}

} // namespace

BENCHMARK(load_datafile_alone)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(archive_step_alone)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(archive_step_over_load_datafile)
    ->Arg(16)
    ->Arg(24)
    ->MinTime(2.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
