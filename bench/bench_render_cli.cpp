// vorn-render and the Export beside their yardsticks, dd and Graphviz's dot, rounds interleaved.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/propositions.h"
#include "bench/process.h"
#include "bench/scratch.h"
#include "picture/picture.h"
#include "writers/picture_document.h"
#include "writers/dot_writer.h"
#include "files/picture_file.h"
#include "model/parser.h"
#include "resources/archive.h"
#include "resources/font_glyphs.h"
#include "resources/resource_loader.h"

namespace {

using bench::typical;

std::string largest()
{
    return bench::conjunction_chain();
}

std::string balanced_64()
{
    return bench::balanced_disjunction(64);
}

std::string negations_300()
{
    return std::string(300, '!') + "a";
}

std::string chain_120()
{
    return bench::conjunction_chain(120);
}

long file_size(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// The archive's fonts converted as the program converts them at start.
struct ArchiveGlyphs {
    GlyphFontData text;
    GlyphFontData symbols;
    PictureGlyphs glyphs;
};

// The program's Export in this process: the archive's fonts, the picture of text.
bool prepare_export(const std::string &text, TreePicture &picture, const PictureGlyphs *&glyphs)
{
    static ArchiveGlyphs archive;
    static bool started = false;
    if (!started) {
        set_uformat(U_ASCII);
        if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
            return false;
        packfile_password(VORN_ARCHIVE_PASSWORD);
        DATAFILE *resource_archive = load_checked_archive(VORN_ARCHIVE_FILE);
        packfile_password(nullptr);
        started = resource_archive != nullptr &&
                  convert_font_glyphs(static_cast<FONT *>(resource_archive[RES_FONT].dat),
                                      archive.text) == 0 &&
                  convert_font_glyphs(static_cast<FONT *>(resource_archive[RES_SYMBOL_FONT].dat),
                                      archive.symbols) == 0;
        if (!started)
            return false;
        archive.glyphs = {glyph_font_of(archive.text), glyph_font_of(archive.symbols)};
    }
    glyphs = &archive.glyphs;
    SyntaxTree tree{};
    const bool made = validate_proposition(text.c_str(), tree) == 0 &&
                      !make_tree_picture(tree, glyph_text_measure(*glyphs), picture).failed();
    release_tree(tree);
    return made;
}

// The picture written as the program's Export writes it.
Outcome export_picture(const std::string &path, const TreePicture &picture,
                       const PictureGlyphs &glyphs, int depth)
{
    PictureDocument document;
    Outcome result =
        picture_document(FORMAT_BMP, picture, {"", BACKGROUND_WHITE, depth, 1, &glyphs, nullptr},
                         document);
    if (!result.failed())
        result = write_picture_stream(path.c_str(), document.size, write_picture_document,
                                      &document);
    return result;
}

// The largest picture written three ways into new files of the same folder, round after
// round: by dd (the same number of bytes, 1 MiB blocks), by the program's Export and by
// vorn-render. A new file is not synced by our writer, so dd runs without conv=fsync.
void largest_picture_against_dd(benchmark::State &state)
{
    const int depth = static_cast<int>(state.range(0));
    TreePicture picture;
    const PictureGlyphs *glyphs = nullptr;
    if (!prepare_export(largest(), picture, glyphs)) {
        state.SkipWithError("the archive " VORN_ARCHIVE_FILE " or the picture cannot be made");
        return;
    }
    const std::string exported = bench::scratch_file("export.bmp");
    const std::string rendered = bench::scratch_file("render.bmp");
    const std::string copied = bench::scratch_file("dd.out");
    double dd_total = 0, export_total = 0, render_total = 0, render_peak = 0;
    long bytes = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const Outcome result = export_picture(exported, picture, *glyphs, depth);
        const double export_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        bytes = file_size(exported);
        remove(exported.c_str());
        const bench::Run dd = bench::run_process({"dd", "if=/dev/zero", "of=" + copied, "bs=1M",
                                                  "count=" + std::to_string(bytes),
                                                  "iflag=count_bytes"});
        remove(copied.c_str());
        const bench::Run render = bench::run_process(
            {VORN_RENDER, "--depth", std::to_string(depth), "-o", rendered, largest()});
        remove(rendered.c_str());
        if (result.failed() || dd.seconds < 0 || render.seconds < 0) {
            state.SkipWithError("a writer failed");
            return;
        }
        state.SetIterationTime(export_seconds);
        dd_total += dd.seconds;
        export_total += export_seconds;
        render_total += render.seconds;
        render_peak = std::max(render_peak, render.peak_mib);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["dd_s"] = dd_total / n;
    state.counters["export_s"] = export_total / n;
    state.counters["render_s"] = render_total / n;
    state.counters["export_vs_dd"] = export_total / dd_total;
    state.counters["render_vs_dd"] = render_total / dd_total;
    state.counters["render_peak_MiB"] = render_peak;
    state.SetLabel("goals: export_vs_dd and render_vs_dd <= 1.5; render_peak_MiB <= 32");
}

// The tree of text as a Graphviz graph: the DOT that vorn-render writes for it.
std::string dot_graph(const std::string &text)
{
    TreePicture picture;
    const PictureGlyphs *glyphs = nullptr;
    std::string graph;
    if (!prepare_export(text, picture, glyphs) || picture_dot(picture, graph).failed())
        return "";
    return graph;
}

// Whole processes, round after round: vorn-render writing the BMP and dot writing the PNG of
// the same tree, each over its previous picture, as while a proposition is edited, and then
// each into a new file. The ratios are dot's time over vorn-render's.
void against_dot(benchmark::State &state, std::string (*make_text)(), double goal)
{
    const std::string text = make_text();
    const std::string graph_file = bench::scratch_file("tree.dot");
    FILE *graph = fopen(graph_file.c_str(), "w");
    const std::string graph_text = dot_graph(text);
    if (graph == nullptr || graph_text.empty() ||
        fputs(graph_text.c_str(), graph) < 0 || fclose(graph) != 0) {
        state.SkipWithError("the graph cannot be written");
        return;
    }
    const std::string bmp = bench::scratch_file("tree.bmp");
    const std::string png = bench::scratch_file("tree.png");
    const std::vector<std::string> render_args = {VORN_RENDER, "-o", bmp, text};
    const std::vector<std::string> dot_args = {"dot", "-Tpng", "-o", png, graph_file};
    // The first pictures, for the first round to write over.
    if (bench::run_process(render_args).seconds < 0 || bench::run_process(dot_args).seconds < 0) {
        state.SkipWithError("vorn-render or dot failed (is graphviz installed?)");
        return;
    }
    double render_old = 0, dot_old = 0, render_new = 0, dot_new = 0;
    for (auto _ : state) {
        const bench::Run render_over = bench::run_process(render_args);
        const bench::Run dot_over = bench::run_process(dot_args);
        remove(bmp.c_str());
        remove(png.c_str());
        const bench::Run render_fresh = bench::run_process(render_args);
        remove(png.c_str());
        const bench::Run dot_fresh = bench::run_process(dot_args);
        if (render_over.seconds < 0 || dot_over.seconds < 0 || render_fresh.seconds < 0 ||
            dot_fresh.seconds < 0) {
            state.SkipWithError("vorn-render or dot failed");
            return;
        }
        state.SetIterationTime(render_over.seconds);
        render_old += render_over.seconds;
        dot_old += dot_over.seconds;
        render_new += render_fresh.seconds;
        dot_new += dot_fresh.seconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["render_over_old_ms"] = 1e3 * render_old / n;
    state.counters["dot_over_old_ms"] = 1e3 * dot_old / n;
    state.counters["over_old_faster_than_dot"] = dot_old / render_old;
    state.counters["render_new_ms"] = 1e3 * render_new / n;
    state.counters["dot_new_ms"] = 1e3 * dot_new / n;
    state.counters["new_faster_than_dot"] = dot_new / render_new;
    state.SetLabel("goal: over_old_faster_than_dot >= " +
                   std::to_string(static_cast<int>(goal)) + " and new_faster_than_dot too");
}

// Whole processes, round after round: vorn-render writing the BMP of text over its previous
// picture, as while a proposition is edited, and dd copying the same bytes over its previous
// copy, 1 MiB a block. The ratio is vorn-render's time over dd's.
void over_previous_against_dd(benchmark::State &state, std::string (*make_text)())
{
    const std::string text = make_text();
    const std::string bmp = bench::scratch_file("tree.bmp");
    const std::string copy = bench::scratch_file("copy.bmp");
    const std::vector<std::string> render_args = {VORN_RENDER, "-o", bmp, text};
    const std::vector<std::string> dd_args = {"dd", "if=" + bmp, "of=" + copy, "bs=1M"};
    // The first pictures, for the first round to write over.
    if (bench::run_process(render_args).seconds < 0 || bench::run_process(dd_args).seconds < 0) {
        state.SkipWithError("vorn-render or dd failed");
        return;
    }
    double render_total = 0, dd_total = 0;
    for (auto _ : state) {
        const bench::Run render = bench::run_process(render_args);
        const bench::Run dd = bench::run_process(dd_args);
        if (render.seconds < 0 || dd.seconds < 0) {
            state.SkipWithError("vorn-render or dd failed");
            return;
        }
        state.SetIterationTime(render.seconds);
        render_total += render.seconds;
        dd_total += dd.seconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(file_size(bmp));
    state.counters["render_ms"] = 1e3 * render_total / n;
    state.counters["dd_ms"] = 1e3 * dd_total / n;
    state.counters["render_vs_dd"] = render_total / dd_total;
    state.SetLabel("goal: render_vs_dd <= 1.0");
}

} // namespace

BENCHMARK_CAPTURE(over_previous_against_dd, typical, typical)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(over_previous_against_dd, balanced_64, balanced_64)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(over_previous_against_dd, negations_300, negations_300)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(over_previous_against_dd, chain_120, chain_120)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(largest_picture_against_dd)
    ->Arg(16)
    ->Arg(24)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(against_dot, typical, typical, 7.0)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(against_dot, balanced_64, balanced_64, 20.0)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(against_dot, negations_300, negations_300, 4.0)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(against_dot, chain_120, chain_120, 20.0)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
