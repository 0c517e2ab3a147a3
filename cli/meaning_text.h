// What a proposition means, as vorn-render takes it from --values, --classify and --compare and
// prints it, one line each, after the formula line.
#pragma once

#include <cstdio>
#include <vector>

#include "cli/options.h"
#include "model/meaning.h"
#include "model/syntax_tree.h"
#include "model/valuation.h"

// The answers that the options ask for about one proposition, found before anything is written.
struct MeaningAnswers {
    bool valued = false;                 // --values: node_values holds every node's value
    std::vector<TruthValue> node_values; // the tree's node order; [0] is the proposition's
    bool classified = false;             // --classify: classification holds the answer
    Classification classification{};
    bool compared = false;               // --compare: comparison holds the answer
    Comparison comparison{};
};

// Every node's value, or nullptr when no --values was given: what the picture and --nodes show.
const TruthValue *node_values(const MeaningAnswers &answers);

// Finds what options ask of tree, a valid proposition's, into answers: --values read against its
// atoms (entries NAME=1 or NAME=0 parted by commas, each name in any case, empty entries passed
// over), --compare's proposition validated, the solver run. EXIT_VALID; EXIT_REFUSED when
// --compare's proposition is refused, EXIT_TROUBLE for a refused --values entry or a lack of the
// solver's memory, once it has said why on standard error.
int find_meaning(const CliOptions &options, const SyntaxTree &tree, MeaningAnswers &answers);

// The lines of answers, in this order: the formula's value (--values), the kind and the first
// rows that make it 1 and 0 where there are such rows (--classify), the comparison's answer and,
// unless equivalent, the first row in which they differ and which follows from which
// (--compare). Every row is written NAME=1,NAME=0,... with every atom, as --values takes it.
void print_meaning(FILE *out, const SyntaxTree &tree, const MeaningAnswers &answers);
