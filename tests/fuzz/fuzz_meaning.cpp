// libFuzzer target: a proposition's values under a valuation, its kind and its first witnesses,
// and its truth table's columns and rows in both orders, against the tests' own evaluator. The
// input is the text, then a NUL and a byte an atom for the valuation (its remainder by 3:
// unknown, 0, 1; atoms past the input's end unknown).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/limits.h"
#include "model/meaning.h"
#include "model/parser.h"
#include "model/truth_table.h"
#include "tests/fuzz/meaning_oracle.h"

namespace {

// Up to this many atoms the whole table is checked; beyond it, only that the witnesses are rows
// with the values they claim.
const int TABLE_ATOMS = 12;

void violated(const char *what, const char *text)
{
    fprintf(stderr, "fuzz_meaning: %s\ntext: \"%s\"\n", what, text);
    abort();
}

int oracle_value(TruthValue value)
{
    return value == VALUE_TRUE ? 2 : value == VALUE_FALSE ? 0 : 1;
}

std::vector<int> oracle_valuation(const Valuation &valuation, int atom_count)
{
    std::vector<int> values;
    for (int n = 0; n < atom_count; ++n)
        values.push_back(oracle_value(valuation.atoms[n]));
    return values;
}

bool is_row(const Valuation &valuation, int atom_count)
{
    for (int n = 0; n < MAX_VALUATION_ATOMS; ++n) {
        const bool known = valuation.atoms[n] == VALUE_TRUE || valuation.atoms[n] == VALUE_FALSE;
        if (known != (n < atom_count))
            return false;
    }
    return true;
}

bool is_unknown(const Valuation &valuation)
{
    for (TruthValue value : valuation.atoms) {
        if (value != VALUE_UNKNOWN)
            return false;
    }
    return true;
}

bool same_row(const Valuation &valuation, uint64_t row, int atom_count)
{
    const Valuation expected = row_valuation(row, atom_count);
    return memcmp(valuation.atoms, expected.atoms, sizeof expected.atoms) == 0;
}

void check_values(const SyntaxTree &tree, const OracleFormula &formula, const Valuation &valuation,
                  const char *text)
{
    std::vector<TruthValue> values(static_cast<size_t>(tree.node_count));
    evaluate_nodes(tree, valuation, values.data());
    const std::vector<int> expected = oracle_values(formula, oracle_valuation(valuation, tree.atom_count));
    for (int i = 0; i < tree.node_count; ++i) {
        if (oracle_value(values[static_cast<size_t>(i)]) != expected[static_cast<size_t>(i)])
            violated("a node's value is not the evaluator's", text);
    }
}

// The witnesses exist as the kind says, each a row in which the proposition has its value.
void check_witnesses(const Classification &c, const OracleFormula &formula, int atom_count,
                     const char *text)
{
    const bool has_true = c.kind != KIND_CONTRADICTION;
    const bool has_false = c.kind != KIND_TAUTOLOGY;
    if (c.kind != KIND_TAUTOLOGY && c.kind != KIND_CONTRADICTION && c.kind != KIND_CONTINGENT)
        violated("the kind is none of the three", text);
    const Valuation *witnesses[] = {&c.true_witness, &c.false_witness};
    const bool exists[] = {has_true, has_false};
    for (int k = 0; k < 2; ++k) {
        if (!exists[k]) {
            if (!is_unknown(*witnesses[k]))
                violated("a witness that the kind denies is not all unknown", text);
            continue;
        }
        if (!is_row(*witnesses[k], atom_count))
            violated("a witness is not a row of every atom", text);
        const std::vector<int> values = oracle_values(formula, oracle_valuation(*witnesses[k], atom_count));
        if (values[0] != (k == 0 ? 2 : 0))
            violated("a witness does not give the proposition its value", text);
    }
}

void check_table(const Classification &c, const OracleFormula &formula, int atom_count,
                 const char *text)
{
    uint64_t first_true = 0;
    uint64_t first_false = 0;
    const bool can_be_true = first_table_row(
        atom_count, [&](uint64_t block) { return oracle_block(formula, atom_count, block); },
        first_true);
    const bool can_be_false = first_table_row(
        atom_count, [&](uint64_t block) { return ~oracle_block(formula, atom_count, block); },
        first_false);
    const PropositionKind kind = !can_be_true    ? KIND_CONTRADICTION
                                 : !can_be_false ? KIND_TAUTOLOGY
                                                 : KIND_CONTINGENT;
    if (c.kind != kind)
        violated("the kind is not the table's", text);
    if (can_be_true && !same_row(c.true_witness, first_true, atom_count))
        violated("the 1-witness is not the table's first row making it 1", text);
    if (can_be_false && !same_row(c.false_witness, first_false, atom_count))
        violated("the 0-witness is not the table's first row making it 0", text);
}

// The sub-formulas of a fully parenthesised formula that are no atom, in post-order (children
// before their parent, left before right), each as its text; read here by the parentheses alone.
void connective_subformulas(const std::string &formula, size_t &at, std::vector<std::string> &out)
{
    if (formula[at] != '(') {
        while (at < formula.size() && formula[at] != ')' && formula[at] != '&' &&
               formula[at] != '|')
            ++at;
        return;
    }
    const size_t begin = at++;
    if (formula[at] == '!') {
        ++at;
    } else {
        connective_subformulas(formula, at, out);
        ++at; // the connective
    }
    connective_subformulas(formula, at, out);
    ++at; // ')'
    out.push_back(formula.substr(begin, at - begin));
}

std::string folded(std::string text)
{
    for (char &ch : text)
        ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return text;
}

void gather_text(void *context, const char *token)
{
    *static_cast<std::string *>(context) += token;
}

// The table's columns are the atoms in order, then each distinct sub-formula at its first place
// in post-order (names compared ignoring case), the formula last; every block of rows, in both
// orders, holds each column's values as the evaluator computes that column's own text.
void check_truth_table(const SyntaxTree &tree, const std::string &formula_text, const char *text)
{
    static TruthTable table;
    if (make_truth_table(tree, table) != 0)
        violated("a truth table ran out of memory", text);
    std::vector<std::string> expected;
    for (int n = 0; n < tree.atom_count; ++n)
        expected.push_back(folded(tree.atoms[n]));
    std::vector<std::string> subformulas;
    size_t at = 0;
    connective_subformulas(formula_text, at, subformulas);
    for (const std::string &sub : subformulas) {
        bool seen = false;
        for (const std::string &e : expected)
            seen = seen || e == folded(sub);
        if (!seen)
            expected.push_back(folded(sub));
    }
    if (table.columns.size() != expected.size())
        violated("the table's columns are not the distinct sub-formulas", text);
    OracleAtoms atoms;
    std::vector<OracleFormula> columns(expected.size());
    for (size_t c = 0; c < expected.size(); ++c) {
        std::string column;
        walk_table_column(table, static_cast<int>(c), gather_text, &column);
        if (folded(column) != expected[c])
            violated("a column is not the sub-formula in its place", text);
        if (!read_formula(column, atoms, columns[c]))
            violated("the evaluator cannot read a column's text", text);
    }
    if (static_cast<int>(atoms.names.size()) != tree.atom_count)
        violated("the columns name atoms the proposition does not hold", text);
    const uint64_t rows = uint64_t(1) << tree.atom_count;
    for (RowOrder order : {ORDER_TRUE_FIRST, ORDER_FALSE_FIRST}) {
        for (long block = 0; block < table_block_count(table); ++block) {
            compute_table_block(table, order, block);
            const int block_rows = table_block_rows(table, block);
            for (size_t c = 0; c < columns.size(); ++c) {
                for (int j = 0; j < block_rows; ++j) {
                    // Counting up from all 0 is the textbooks' order read from its end.
                    const uint64_t row = static_cast<uint64_t>(block) * 64 + static_cast<uint64_t>(j);
                    const uint64_t true_first = order == ORDER_TRUE_FIRST ? row : rows - 1 - row;
                    const uint64_t word = oracle_block(columns[c], tree.atom_count, true_first / 64);
                    if ((table.block[c] >> j & 1) != (word >> (true_first % 64) & 1))
                        violated("a table's row is not the evaluator's", text);
                }
            }
        }
    }
}

// A proposition compared with itself is equivalent over its own atoms.
void check_self_comparison(const SyntaxTree &tree, const char *text)
{
    static Comparison comparison;
    if (compare_propositions(tree, tree, comparison) != 0)
        violated("a comparison ran out of memory", text);
    if (!comparison.equivalent || !comparison.first_follows || !comparison.other_follows ||
        comparison.atoms.atom_count != tree.atom_count || !is_unknown(comparison.difference))
        violated("a proposition is not equivalent to itself", text);
    for (int n = 0; n < tree.atom_count; ++n) {
        if (comparison.atoms.other_atoms[n] != n + 1)
            violated("a proposition's atoms are not themselves in a comparison with itself", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static SyntaxTree tree;
    const uint8_t *end = static_cast<const uint8_t *>(memchr(data, 0, size));
    const size_t length = end != nullptr ? static_cast<size_t>(end - data) : size;
    if (length > PROPOSITION_SIZE - 1)
        return 0;
    char text[PROPOSITION_SIZE];
    memcpy(text, data, length);
    text[length] = '\0';
    if (validate_proposition(text, tree) != 0)
        return 0;

    Valuation valuation{};
    const size_t given = end != nullptr ? size - length - 1 : 0;
    for (int n = 0; n < tree.atom_count && static_cast<size_t>(n) < given; ++n) {
        const int choice = data[length + 1 + static_cast<size_t>(n)] % 3;
        valuation.atoms[n] = choice == 1 ? VALUE_FALSE : choice == 2 ? VALUE_TRUE : VALUE_UNKNOWN;
    }

    OracleAtoms atoms;
    OracleFormula formula;
    if (!read_formula(formula_of(tree), atoms, formula) ||
        static_cast<int>(atoms.names.size()) != tree.atom_count ||
        formula.node_count != tree.node_count)
        violated("the evaluator cannot read the tree's formula", text);
    check_values(tree, formula, valuation, text);

    static Classification classification;
    if (classify_proposition(tree, classification) != 0)
        violated("a classification ran out of memory", text);
    check_witnesses(classification, formula, tree.atom_count, text);
    if (tree.atom_count <= TABLE_ATOMS) {
        check_table(classification, formula, tree.atom_count, text);
        check_truth_table(tree, formula_of(tree), text);
    }
    check_self_comparison(tree, text);
    return 0;
}
