// Rendering of the tree picture for a typical proposition and for the largest pictures that a
// 509-character proposition allows, at 16 and 24 bits, with the process's peak memory.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/archive.h"
#include "draw/tree_image.h"
#include "model/parser.h"
#include "model/tree_store.h"

namespace {

std::string negation_chain()
{
    return std::string(508, '!') + "a";
}

std::string conjunction_chain()
{
    std::string text = "a";
    for (int i = 1; i < 255; ++i)
        text += "&a";
    return text;
}

// The library without a display; its built-in font stands in for both archive fonts (under
// the single-byte text format it has glyphs at the symbol codes too).
void start_library()
{
    static DATAFILE archive[RES_OBJECT_COUNT + 1];
    static bool started = false;
    if (started)
        return;
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        std::abort();
    archive[RES_FONT] = {font, DAT_FONT, 0, nullptr};
    archive[RES_SYMBOL_FONT] = {font, DAT_FONT, 0, nullptr};
    archive[RES_OBJECT_COUNT] = {nullptr, DAT_END, 0, nullptr};
    resource_archive = archive;
    release_tree();
    started = true;
}

double peak_memory_mb()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

void render(benchmark::State &state, const std::string &proposition)
{
    start_library();
    set_color_depth(static_cast<int>(state.range(0)));
    std::vector<char> copy(proposition.begin(), proposition.end());
    copy.push_back('\0');
    if (validate_proposition(copy.data()) != 0) {
        state.SkipWithError("proposition refused");
        return;
    }
    int result = 0;
    for (auto _ : state) {
        result = render_tree_image();
        benchmark::DoNotOptimize(tree_image);
    }
    if (result != 0) {
        state.SkipWithError("picture refused (-3)");
        return;
    }
    state.counters["width"] = tree_image->w;
    state.counters["height"] = tree_image->h;
    state.counters["picture_MB"] = static_cast<double>(tree_image->w) * tree_image->h *
                                   ((bitmap_color_depth(tree_image) + 7) / 8) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = peak_memory_mb();
    destroy_bitmap(tree_image);
    tree_image = nullptr;
}

// Peak memory only grows, so the typical case runs first and each figure includes the ones
// before it.
BENCHMARK_CAPTURE(render, typical, std::string("a & (b | !c)"))
    ->Arg(16)
    ->Arg(24)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(render, negations_508, negation_chain())
    ->Arg(16)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(render, conjunctions_255, conjunction_chain())
    ->Arg(16)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
