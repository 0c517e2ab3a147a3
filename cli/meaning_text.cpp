// The answers of --values, --classify and --compare, found and printed.
#include "cli/meaning_text.h"

#include <cstring>
#include <string>
#include <vector>

#include "cli/refusal.h"
#include "cli/tree_text.h"
#include "cli/trouble.h"
#include "model/parser.h"
#include "model/valuation_text.h"
#include "words/words.h"

const TruthValue *node_values(const MeaningAnswers &answers)
{
    return answers.valued ? answers.node_values.data() : nullptr;
}

// Reads text, the value of --values, into valuation. EXIT_VALID, or EXIT_TROUBLE once it has
// named the first entry that it refuses.
static int read_values(const char *text, const SyntaxTree &tree, Valuation &valuation)
{
    std::vector<ValuationEntry> entries;
    read_valuation_entries(text, tree.atoms, tree.atom_count, valuation, entries);
    for (const ValuationEntry &entry : entries) {
        switch (entry.kind) {
        case ENTRY_TAKEN:
            break;
        case ENTRY_MALFORMED:
            return trouble(message(VALUES_ENTRY_FORMAT, entry.text));
        case ENTRY_NO_ATOM:
            return trouble(message(VALUES_NO_ATOM_FORMAT, entry.name));
        case ENTRY_NOT_BIT:
            return trouble(message(VALUES_NOT_BIT_FORMAT, entry.name, entry.value));
        case ENTRY_TWICE:
            return trouble(message(VALUES_TWICE_FORMAT, entry.name));
        }
    }
    return EXIT_VALID;
}

// Validates --compare's proposition into other and compares tree with it. The exit status.
static int compare_with(const char *text, const SyntaxTree &tree, Comparison &comparison)
{
    SyntaxTree other{};
    Refusal refusal;
    int status = EXIT_VALID;
    if (validate_proposition(text, other, &refusal) != 0) {
        fputs(COMPARED_REFUSAL_PREFIX, stderr);
        print_refusal(stderr, refusal, text);
        status = EXIT_REFUSED;
    } else if (compare_propositions(tree, other, comparison) != 0) {
        status = trouble(CANNOT_FIND_MEANING);
    }
    release_tree(other);
    return status;
}

int find_meaning(const CliOptions &options, const SyntaxTree &tree, MeaningAnswers &answers)
{
    answers = MeaningAnswers{};
    if (options.compare_given) {
        const int status = compare_with(options.compare, tree, answers.comparison);
        if (status != EXIT_VALID)
            return status;
        answers.compared = true;
    }
    if (options.values_given) {
        Valuation valuation;
        if (read_values(options.values, tree, valuation) != EXIT_VALID)
            return EXIT_TROUBLE;
        answers.node_values.resize(static_cast<size_t>(tree.node_count));
        evaluate_nodes(tree, valuation, answers.node_values.data());
        answers.valued = true;
    }
    if (options.classify) {
        if (classify_proposition(tree, answers.classification) != 0)
            return trouble(CANNOT_FIND_MEANING);
        answers.classified = true;
    }
    return EXIT_VALID;
}

// label, a blank and the row valuation of count atoms named by names, every atom with its value,
// without a line end.
static void print_row(FILE *out, const char *label, const char (*names)[ATOM_NAME_SIZE],
                      int count, const Valuation &valuation)
{
    std::string row;
    write_valuation(names, count, valuation, row);
    fprintf(out, "%s %s", label, row.c_str());
}

static void print_classification(FILE *out, const SyntaxTree &tree, const Classification &c)
{
    fprintf(out, KIND_FORMAT, proposition_kind_word(c.kind));
    fputc('\n', out);
    if (c.kind != KIND_CONTRADICTION) {
        print_row(out, TRUE_WITNESS_LABEL, tree.atoms, tree.atom_count, c.true_witness);
        fputc('\n', out);
    }
    if (c.kind != KIND_TAUTOLOGY) {
        print_row(out, FALSE_WITNESS_LABEL, tree.atoms, tree.atom_count, c.false_witness);
        fputc('\n', out);
    }
}

static void print_comparison(FILE *out, const Comparison &c)
{
    if (c.equivalent) {
        fprintf(out, "%s\n", EQUIVALENT_LINE);
        return;
    }
    fprintf(out, "%s\n", NOT_EQUIVALENT_LINE);
    print_row(out, DIFFERENCE_LABEL, c.atoms.names, c.atoms.atom_count, c.difference);
    fprintf(out, DIFFERENCE_VALUES_FORMAT, value_mark(c.first_value),
            value_mark(c.other_value));
    fputc('\n', out);
    // Not equivalent, so at most one of the two follows from the other.
    fprintf(out, "%s\n", c.first_follows   ? FIRST_FOLLOWS_LINE
                         : c.other_follows ? OTHER_FOLLOWS_LINE
                                           : NONE_FOLLOWS_LINE);
}

void print_meaning(FILE *out, const SyntaxTree &tree, const MeaningAnswers &answers)
{
    if (answers.valued) {
        fprintf(out, FORMULA_VALUE_FORMAT, value_mark(answers.node_values[0]));
        fputc('\n', out);
    }
    if (answers.classified)
        print_classification(out, tree, answers.classification);
    if (answers.compared)
        print_comparison(out, answers.comparison);
}
