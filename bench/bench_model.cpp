// Validation of the worst shapes a 509-character proposition allows, and of a typical one.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/propositions.h"
#include "model/parser.h"
#include "model/syntax_tree.h"

namespace {

using bench::negation_chain;
using bench::typical;

const int LONGEST = 509;

// Distinct ignoring case: the letters, the digits and '_'.
const char SINGLE_NAMES[] = "abcdefghijklmnopqrstuvwxyz0123456789_";
const int SINGLE_NAME_COUNT = sizeof SINGLE_NAMES - 1;

std::string operand_chain()
{
    std::string text;
    for (int i = 0; i < (LONGEST + 1) / 2; ++i) {
        if (i > 0)
            text += '&';
        text += SINGLE_NAMES[i % SINGLE_NAME_COUNT];
    }
    return text;
}

// A conjunction of leaves first .. last, halved at each level, each half in parentheses
// unless it is a single leaf: 128 leaves take 507 characters.
std::string balanced(int first, int last)
{
    if (first == last)
        return std::string(1, SINGLE_NAMES[first % SINGLE_NAME_COUNT]);
    int middle = (first + last) / 2;
    std::string left = balanced(first, middle);
    std::string right = balanced(middle + 1, last);
    if (first < middle)
        left = "(" + left + ")";
    if (middle + 1 < last)
        right = "(" + right + ")";
    return left + "&" + right;
}

std::string balanced_tree()
{
    return balanced(0, 127);
}

// 128 names of two characters sharing their first, so that every lookup compares deep.
std::string full_atom_table()
{
    std::string text;
    for (int k = 0; k < MAX_ATOMS; ++k) {
        if (k > 0)
            text += '|';
        text += SINGLE_NAMES[k / SINGLE_NAME_COUNT];
        text += SINGLE_NAMES[k % SINGLE_NAME_COUNT];
    }
    return text;
}

void validate(benchmark::State &state, std::string (*make_text)())
{
    const std::string source = make_text();
    SyntaxTree tree{};
    for (auto _ : state) {
        if (validate_proposition(source.c_str(), tree) != 0) {
            state.SkipWithError("the text was refused");
            break;
        }
        benchmark::DoNotOptimize(tree.max_x);
    }
    state.counters["chars"] = static_cast<double>(source.size());
    state.counters["nodes"] = tree.node_count;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(source.size()));
    release_tree(tree);
}

} // namespace

BENCHMARK_CAPTURE(validate, negation_chain, negation_chain);
BENCHMARK_CAPTURE(validate, operand_chain, operand_chain);
BENCHMARK_CAPTURE(validate, balanced_tree, balanced_tree);
BENCHMARK_CAPTURE(validate, full_atom_table, full_atom_table);
BENCHMARK_CAPTURE(validate, typical, typical);

BENCHMARK_MAIN();
