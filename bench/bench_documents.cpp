// The document formats written in this process, each against its goal, with peak memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/propositions.h"
#include "bench/process.h"
#include "bench/scratch.h"
#include "cli/render_picture.h"
#include "cli/trouble.h"
#include "model/parser.h"

namespace {

std::string largest()
{
    return bench::conjunction_chain();
}

// tree holding text's tree; false (with the benchmark skipped) when it is refused.
bool prepare(benchmark::State &state, const std::string &text, SyntaxTree &tree)
{
    if (validate_proposition(text.c_str(), tree) != 0) {
        state.SkipWithError("the proposition was refused");
        return false;
    }
    return true;
}

// Lays out text's picture and writes it as format at scale 1, round after round.
bool write_document(benchmark::State &state, const std::string &text, PictureFormat format)
{
    static SyntaxTree tree;
    if (!prepare(state, text, tree))
        return false;
    const std::string path =
        bench::scratch_file(
            (std::string("picture") + picture_format_info(format).extension).c_str());
    const PictureRequest request{format, 16, 1, text.c_str(), BACKGROUND_WHITE, DEFAULT_DOCUMENT};
    for (auto _ : state) {
        // What failed is said on standard error.
        if (write_tree_picture(path.c_str(), tree, request) != EXIT_VALID) {
            state.SkipWithError("the picture was not written");
            return false;
        }
        remove(path.c_str());
    }
    return true;
}

void svg_of_the_largest_picture(benchmark::State &state)
{
    if (write_document(state, largest(), FORMAT_SVG))
        state.SetLabel("goal: <= 20 ms");
}

void dot_of_the_largest_picture(benchmark::State &state)
{
    if (write_document(state, largest(), FORMAT_DOT))
        state.SetLabel("goal: <= 20 ms");
}

void tex_of_the_largest_picture(benchmark::State &state)
{
    if (write_document(state, largest(), FORMAT_TEX))
        state.SetLabel("goal: <= 20 ms");
}

void json_of_the_largest_picture(benchmark::State &state)
{
    if (write_document(state, largest(), FORMAT_JSON))
        state.SetLabel("goal: <= 20 ms");
}

void pdf_of_the_largest_picture(benchmark::State &state)
{
    if (write_document(state, largest(), FORMAT_PDF))
        state.SetLabel("goal: <= 100 ms");
}

// In this process, and then as many whole vorn-render runs, whose mean time is a counter.
void png_of_a_typical_proposition(benchmark::State &state)
{
    if (!write_document(state, bench::typical(), FORMAT_PNG))
        return;
    const std::string path = bench::scratch_file("process.png");
    double total = 0;
    const int runs = 20;
    for (int i = 0; i < runs; ++i) {
        const double seconds =
            bench::run_process({VORN_RENDER, "-o", path, bench::typical()}).seconds;
        if (seconds < 0) {
            state.SkipWithError("vorn-render failed");
            return;
        }
        total += seconds;
    }
    state.counters["process_ms"] = 1e3 * total / runs;
    state.SetLabel("goal: <= 10 ms in-process; process_ms is a whole vorn-render run");
}

void png_of_the_largest_picture(benchmark::State &state)
{
    if (write_document(state, largest(), FORMAT_PNG))
        state.SetLabel("goal: peak <= 32 MiB (the peak column)");
}

} // namespace

BENCHMARK(svg_of_the_largest_picture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(dot_of_the_largest_picture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(tex_of_the_largest_picture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(json_of_the_largest_picture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(pdf_of_the_largest_picture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(png_of_a_typical_proposition)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(png_of_the_largest_picture)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
