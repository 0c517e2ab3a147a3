// The truth table: the 16-atom table of the largest proposition computed, and the CSV of a
// 20-atom one written to a new file, in this process and by vorn-render, beside dd writing as
// many bytes, rounds interleaved.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/process.h"
#include "bench/scratch.h"
#include "files/replace_file.h"
#include "model/parser.h"
#include "model/truth_table.h"
#include "writers/table_writer.h"

namespace {

// The largest proposition of 16 atoms: 509 characters, 255 operands a to p in turn joined by
// '&', each suffix a sub-formula of its own: 270 columns.
std::string largest_of_sixteen_atoms()
{
    std::string text = "a";
    for (int i = 1; i < 255; ++i)
        text += std::string("&") + static_cast<char>('a' + i % 16);
    return text;
}

// Ten clauses of two of the twenty atoms x0 ... x19: 49 columns, 1,048,576 rows, 104 MB of CSV.
std::string twenty_atoms()
{
    std::string text;
    for (int i = 0; i < 20; i += 2)
        text += (i > 0 ? " & (x" : "(x") + std::to_string(i) + " | !x" + std::to_string(i + 1) +
                ")";
    return text;
}

bool table_of(benchmark::State &state, const std::string &text, TruthTable &table)
{
    SyntaxTree tree{};
    const bool made = validate_proposition(text.c_str(), tree) == 0 &&
                      make_truth_table(tree, table) == 0;
    release_tree(tree);
    if (!made)
        state.SkipWithError("the table cannot be made");
    return made;
}

// The columns made from the tree, and every block of rows computed.
void sixteen_atom_table_of_the_largest_proposition(benchmark::State &state)
{
    SyntaxTree tree{};
    if (validate_proposition(largest_of_sixteen_atoms().c_str(), tree) != 0) {
        state.SkipWithError("the proposition was refused");
        return;
    }
    uint64_t formula_bits = 0;
    for (auto _ : state) {
        TruthTable table{};
        if (make_truth_table(tree, table) != 0) {
            state.SkipWithError("the table cannot be made");
            break;
        }
        const long blocks = table_block_count(table);
        for (long block = 0; block < blocks; ++block) {
            compute_table_block(table, ORDER_TRUE_FIRST, block);
            formula_bits ^= table.block.back();
        }
        benchmark::DoNotOptimize(formula_bits);
        state.counters["columns"] = static_cast<double>(table.columns.size());
        state.counters["rows"] = static_cast<double>(table_row_count(table));
    }
    release_tree(tree);
    state.SetLabel("goal: <= 2 ms");
}

Outcome write_to_stream(void *context, const char *bytes, size_t size)
{
    return fwrite(bytes, 1, size, static_cast<FILE *>(context)) == size ? done()
                                                                         : write_failure();
}

long file_size(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// Round after round, the CSV written in this process into a new file through the safe
// replacement, as every file is, and dd writing as many bytes (1 MiB blocks) into another.
void csv_of_twenty_atoms_against_dd(benchmark::State &state)
{
    TruthTable table{};
    if (!table_of(state, twenty_atoms(), table))
        return;
    const std::string csv = bench::scratch_file("table.csv");
    const std::string copied = bench::scratch_file("dd.out");
    double csv_total = 0, dd_total = 0;
    long bytes = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        FileReplacement replacement;
        Outcome written = begin_replacement(replacement, csv.c_str(), 0, REMADE);
        TableCounts counts;
        if (!written.failed())
            written = finish_replacement(
                replacement, write_table(table, TABLE_CSV, {},
                                         TableSink{write_to_stream, replacement.file}, counts));
        const double csv_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        bytes = file_size(csv);
        remove(csv.c_str());
        const bench::Run dd = bench::dd_writing(bytes, copied);
        remove(copied.c_str());
        if (written.failed() || dd.seconds < 0) {
            state.SkipWithError("the CSV or dd failed");
            return;
        }
        state.SetIterationTime(csv_seconds);
        csv_total += csv_seconds;
        dd_total += dd.seconds;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double n = static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["csv_s"] = csv_total / n;
    state.counters["dd_s"] = dd_total / n;
    state.counters["csv_vs_dd"] = csv_total / dd_total;
    state.counters["peak_MiB"] = usage.ru_maxrss / 1024.0;
    state.SetLabel("goals: csv_vs_dd <= 2; peak_MiB <= 32");
}

// Round after round, vorn-render writing the CSV into a new file (its whole process: start,
// validation, the table and the safe replacement) and dd writing as many bytes (1 MiB blocks)
// into another, each round's two runs side by side; the peak is vorn-render's resident memory,
// as GNU time's %M gives it.
void render_csv_of_twenty_atoms_against_dd(benchmark::State &state)
{
    const std::string csv = bench::scratch_file("render.csv");
    const std::string copied = bench::scratch_file("render-dd.out");
    double render_total = 0, dd_total = 0, peak = 0;
    long bytes = 0;
    for (auto _ : state) {
        const bench::Run render =
            bench::run_process({VORN_RENDER, "--table=csv", "-o", csv, twenty_atoms()});
        bytes = file_size(csv);
        remove(csv.c_str());
        const bench::Run dd = bench::dd_writing(bytes, copied);
        remove(copied.c_str());
        if (render.seconds < 0 || dd.seconds < 0 || bytes <= 0) {
            state.SkipWithError("vorn-render or dd failed");
            return;
        }
        state.SetIterationTime(render.seconds);
        render_total += render.seconds;
        dd_total += dd.seconds;
        peak = std::max(peak, render.peak_mib);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["render_s"] = render_total / n;
    state.counters["dd_s"] = dd_total / n;
    state.counters["render_vs_dd"] = render_total / dd_total;
    state.counters["render_peak_MiB"] = peak;
    state.SetLabel("goals: render_vs_dd <= 2; render_peak_MiB <= 32");
}

} // namespace

BENCHMARK(sixteen_atom_table_of_the_largest_proposition)->Unit(benchmark::kMillisecond);
BENCHMARK(csv_of_twenty_atoms_against_dd)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(render_csv_of_twenty_atoms_against_dd)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
