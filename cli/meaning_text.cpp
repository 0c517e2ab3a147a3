// The answers of --values, --classify and --compare, found and printed.
#include "cli/meaning_text.h"

#include <cstring>
#include <string>

#include "cli/refusal.h"
#include "cli/tree_text.h"
#include "cli/trouble.h"
#include "model/ascii_case.h"
#include "model/parser.h"
#include "words/words.h"

const TruthValue *node_values(const MeaningAnswers &answers)
{
    return answers.valued ? answers.node_values.data() : nullptr;
}

// The atom of tree named name in any case, from 1; 0 for none.
static int atom_named(const SyntaxTree &tree, const std::string &name)
{
    for (int a = 0; a < tree.atom_count; ++a) {
        if (ascii_casecmp(tree.atoms[a], name.c_str()) == 0)
            return a + 1;
    }
    return 0;
}

// Reads text, the value of --values, into valuation. EXIT_VALID, or EXIT_TROUBLE once it has
// named the first entry that it refuses.
static int read_values(const char *text, const SyntaxTree &tree, Valuation &valuation)
{
    valuation = Valuation{};
    const std::string all = text;
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(',', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string entry = all.substr(start, end - start);
        start = end + 1;
        if (entry.empty())
            continue;
        const size_t equals = entry.find('=');
        if (equals == std::string::npos || equals == 0)
            return trouble(message(VALUES_ENTRY_FORMAT, entry));
        const std::string name = entry.substr(0, equals);
        const std::string value = entry.substr(equals + 1);
        const int atom = atom_named(tree, name);
        if (atom == 0)
            return trouble(message(VALUES_NO_ATOM_FORMAT, name));
        if (value != "0" && value != "1")
            return trouble(message(VALUES_NOT_BIT_FORMAT, name, value));
        if (valuation.atoms[atom - 1] != VALUE_UNKNOWN)
            return trouble(message(VALUES_TWICE_FORMAT, name));
        valuation.atoms[atom - 1] = value == "1" ? VALUE_TRUE : VALUE_FALSE;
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

// label, a blank and the row valuation of count atoms named by names, without a line end.
static void print_row(FILE *out, const char *label, const char (*names)[ATOM_NAME_SIZE],
                      int count, const Valuation &valuation)
{
    fprintf(out, "%s ", label);
    for (int a = 0; a < count; ++a)
        fprintf(out, "%s%s=%s", a == 0 ? "" : ",", names[a], value_mark(valuation.atoms[a]));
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
