// The tree picture's layout and its far-corner window for a typical and the largest propositions.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "bench/propositions.h"
#include "model/parser.h"
#include "picture/picture.h"
#include "raster/raster.h"
#include "resources/font_glyphs.h"

namespace {

using bench::conjunction_chain;
using bench::negation_chain;
using bench::typical;

std::string largest_chain()
{
    return conjunction_chain();
}

// The library without a display, for its built-in font, which stands in for both fonts (under
// the single-byte text format it has glyphs at the symbol codes too), as the raster's glyphs.
const PictureGlyphs &start_library()
{
    static GlyphFontData builtin;
    static PictureGlyphs glyphs = {};
    if (glyphs.text.glyphs == nullptr) {
        set_uformat(U_ASCII);
        if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0 ||
            convert_font_glyphs(font, builtin) != 0)
            std::abort();
        glyphs = {glyph_font_of(builtin), glyph_font_of(builtin)};
    }
    return glyphs;
}

double peak_memory_mb()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

// The laid-out tree of proposition, kept for the process.
const SyntaxTree *validated(benchmark::State &state, const std::string &proposition)
{
    static SyntaxTree tree;
    if (validate_proposition(proposition.c_str(), tree) == 0)
        return &tree;
    state.SkipWithError("proposition refused");
    return nullptr;
}

void layout(benchmark::State &state, std::string (*make_text)())
{
    const TextMeasure measure = glyph_text_measure(start_library());
    const SyntaxTree *tree = validated(state, make_text());
    if (tree == nullptr)
        return;
    TreePicture picture;
    for (auto _ : state) {
        make_tree_picture(*tree, measure, picture);
        benchmark::DoNotOptimize(picture.boxes.data());
    }
    state.counters["width"] = picture.width;
    state.counters["height"] = picture.height;
    state.counters["items"] = static_cast<double>(picture.header.size() + picture.boxes.size() +
                                                  picture.lines.size() + picture.labels.size());
    state.counters["peak_rss_MB"] = peak_memory_mb();
}

void window_at_far_corner(benchmark::State &state, std::string (*make_text)())
{
    const PictureGlyphs &glyphs = start_library();
    const SyntaxTree *tree = validated(state, make_text());
    if (tree == nullptr)
        return;
    TreePicture picture;
    make_tree_picture(*tree, glyph_text_measure(glyphs), picture);
    BITMAP *window = create_bitmap_ex(static_cast<int>(state.range(0)), 675, 600);
    const PixelRows rows = bitmap_pixel_rows(window);
    for (auto _ : state)
        draw_picture_window(rows, picture, glyphs, picture.width - 675, picture.height - 600);
    destroy_bitmap(window);
    state.counters["peak_rss_MB"] = peak_memory_mb();
}

BENCHMARK_CAPTURE(layout, typical, typical)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(layout, negations_508, negation_chain)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(layout, conjunctions_255, largest_chain)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(window_at_far_corner, typical, typical)
    ->Arg(16)
    ->Arg(24)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(window_at_far_corner, negations_508, negation_chain)
    ->Arg(16)
    ->Arg(24)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(window_at_far_corner, conjunctions_255, largest_chain)
    ->Arg(16)
    ->Arg(24)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
