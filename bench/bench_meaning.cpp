// What a proposition means, in this process: every node's value for the largest trees, and the
// kind with both witnesses for the worst of the seeded propositions, each against its goal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/propositions.h"
#include "model/limits.h"
#include "model/meaning.h"
#include "model/parser.h"
#include "model/valuation.h"
#include "tests/seeded_propositions.h"

namespace {

// The 2,000 propositions of up to 128 atoms that the kind is measured on.
const uint64_t KIND_SEED = 31201;
const int KIND_COUNT = 2000;

// The largest trees, 509 nodes each: one atom 255 times, and 508 negations of one atom.
void node_values(benchmark::State &state, std::string (*make_text)())
{
    SyntaxTree tree{};
    if (validate_proposition(make_text().c_str(), tree) != 0) {
        state.SkipWithError("the text was refused");
        return;
    }
    Valuation valuation{};
    valuation.atoms[0] = VALUE_TRUE;
    TruthValue values[PROPOSITION_SIZE];
    for (auto _ : state) {
        evaluate_nodes(tree, valuation, values);
        benchmark::DoNotOptimize(values);
        benchmark::ClobberMemory();
    }
    state.counters["nodes"] = tree.node_count;
    state.SetLabel("goal: <= 5 us");
    release_tree(tree);
}

std::string largest_conjunction()
{
    return bench::conjunction_chain();
}

// The kind with both witnesses of each proposition, timed one by one. Each proposition keeps
// the least of its times over the iterations, so that a moment when the machine is busy with
// something else does not count as the proposition's own; the worst of those is the figure.
void worst_kind(benchmark::State &state)
{
    const std::vector<std::string> texts = seeded::propositions(KIND_SEED, KIND_COUNT, MAX_ATOMS);
    std::vector<SyntaxTree> trees(texts.size(), SyntaxTree{});
    for (size_t k = 0; k < texts.size(); ++k) {
        if (validate_proposition(texts[k].c_str(), trees[k]) != 0) {
            state.SkipWithError("a seeded proposition was refused");
            return;
        }
    }
    std::vector<double> least(texts.size(), 1e300);
    Classification classification;
    for (auto _ : state) {
        for (size_t k = 0; k < trees.size(); ++k) {
            const auto start = std::chrono::steady_clock::now();
            if (classify_proposition(trees[k], classification) != 0) {
                state.SkipWithError("no memory for the solver");
                return;
            }
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            benchmark::DoNotOptimize(classification);
            least[k] = std::min(least[k], took.count());
        }
    }
    const auto worst = std::max_element(least.begin(), least.end());
    double total = 0;
    for (double ms : least)
        total += ms;
    state.counters["worst_ms"] = *worst;
    state.counters["mean_ms"] = total / static_cast<double>(least.size());
    state.counters["worst_atoms"] = trees[static_cast<size_t>(worst - least.begin())].atom_count;
    state.SetLabel("goal: worst_ms <= 10 ms");
    for (SyntaxTree &tree : trees)
        release_tree(tree);
}

} // namespace

BENCHMARK_CAPTURE(node_values, largest_conjunction, largest_conjunction);
BENCHMARK_CAPTURE(node_values, negation_chain, bench::negation_chain);
BENCHMARK(worst_kind)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
