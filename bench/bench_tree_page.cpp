// The tree page on a display: Strom to the page drawn, a pan pass and an Export, with peak memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/commands.h"
#include "app/ids.h"
#include "app/main_loop.h"
#include "app/startup.h"
#include "bench/display_check.h"
#include "bench/propositions.h"
#include "model/parser.h"


namespace {

using bench::negation_chain;
using bench::typical;

ViewState view;

std::string largest_chain()
{
    return bench::conjunction_chain();
}

// The program started and the text validated into the view's tree, as the editor leaves it.
bool start_with(benchmark::State &state, const std::string &text)
{
    if (const char *problem = bench::missing_display_precondition()) {
        state.SkipWithError(problem);
        return false;
    }
    static bool started = false;
    if (!started) {
        start_up(view);
        start_main_loop(view);
        run_pass(view);
        started = true;
    }
    if (validate_proposition(text.c_str(), view.tree) != 0) {
        state.SkipWithError("the proposition was refused");
        return false;
    }
    return true;
}

// One iteration: the page chosen as a click on "Strom" chooses it, and the pass that draws it.
void strom_to_page_drawn(benchmark::State &state, std::string (*make_text)())
{
    if (!start_with(state, make_text()))
        return;
    for (auto _ : state) {
        select_page(view, PAGE_TREE);
        run_pass(view);
    }
    if (view.page != PAGE_TREE)
        state.SkipWithError("the tree page did not open");
    state.counters["screen_bits"] = bitmap_color_depth(screen);
    state.SetLabel("goal: <= 5 ms");
}

// One iteration: the window moved by a pixel, and the pass that draws it.
void pan_pass(benchmark::State &state, std::string (*make_text)())
{
    if (!start_with(state, make_text()))
        return;
    select_page(view, PAGE_TREE);
    run_pass(view);
    for (auto _ : state) {
        view.pan_x = view.pan_x < view.pan_max_x ? view.pan_x + 1 : 0;
        view.pan_y = view.pan_y < view.pan_max_y ? view.pan_y + 1 : 0;
        view.dirty = 1;
        run_pass(view);
    }
    state.SetLabel("goal: <= 2 ms");
}

// The Export of the shown picture at the screen's depth, into a new file each time.
void export_picture(benchmark::State &state, std::string (*make_text)())
{
    if (!start_with(state, make_text()))
        return;
    select_page(view, PAGE_TREE);
    run_pass(view);
    char pattern[] = "bench-export-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string path = std::string(pattern) + "/export.bmp";
    for (auto _ : state) {
        if (export_picture(view, path.c_str()).failed()) {
            state.SkipWithError("the export failed");
            break;
        }
        unlink(path.c_str());
    }
    rmdir(pattern);
    state.SetLabel("peak: the program with the page shown and after Export; goal <= 64 MiB");
}

} // namespace

BENCHMARK_CAPTURE(strom_to_page_drawn, typical, typical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(strom_to_page_drawn, negations_508, negation_chain)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(strom_to_page_drawn, conjunctions_255, largest_chain)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pan_pass, conjunctions_255, largest_chain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(export_picture, conjunctions_255, largest_chain)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
