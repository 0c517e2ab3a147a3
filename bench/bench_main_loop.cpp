// The main loop on a display: start-up to the first frame, and passes per second at rest.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "app/main_loop.h"
#include "app/startup.h"
#include "bench/display_check.h"

namespace {

ViewState view;
bool started = false;
double seconds_to_first_frame = 0;

// Start-up, the loop's first drawing and its first pass, which puts the first frame on the
// screen; measured once, since the library starts once per process.
void start_once()
{
    if (started)
        return;
    const auto begin = std::chrono::steady_clock::now();
    start_up(view);
    start_main_loop(view);
    run_pass(view);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - begin;
    seconds_to_first_frame = taken.count();
    started = true;
}

void start_to_first_frame(benchmark::State &state)
{
    if (const char *problem = bench::missing_display_precondition()) {
        state.SkipWithError(problem);
        return;
    }
    const bool measured_here = !started;
    start_once();
    for (auto _ : state)
        state.SetIterationTime(seconds_to_first_frame);
    if (!measured_here)
        state.SetLabel("start-up already done by an earlier benchmark of this process");
}

// One iteration is one pass at rest: the input polled and, as nothing changed, no frame copied
// but a nap taken; items per second is passes per second.
void idle_passes(benchmark::State &state)
{
    if (const char *problem = bench::missing_display_precondition()) {
        state.SkipWithError(problem);
        return;
    }
    start_once();
    for (auto _ : state) {
        if (run_pass(view) == 0) {
            state.SkipWithError("the loop ended: a key or button was seen down");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.SetLabel("items: passes");
    state.counters["screen_bits"] = bitmap_color_depth(screen);
}

} // namespace

// Registered first: when every benchmark runs in one process, start-up is measured here.
BENCHMARK(start_to_first_frame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(idle_passes)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
