// vorn-render's answers about what a proposition means (--values, --classify, --compare), run
// as a subprocess and checked against the tests' own evaluator, brute force over the truth
// table; the large propositions that only a solver answers; the refusals of the options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "model/parser.h"
#include "tests/fuzz/meaning_oracle.h"
#include "tests/seeded_propositions.h"
#include "tests/test_cli_process.h"

namespace {

class Meaning : public FolderTest {};

// ---- The tests' own answers, from the formula and the table --------------------------------

std::string mark(int oracle_value)
{
    return oracle_value == 2 ? "1" : oracle_value == 0 ? "0" : "?";
}

// Row r of the table over the first count atoms of names, as vorn-render writes a row.
std::string row_text(uint64_t row, const std::vector<std::string> &names, size_t count)
{
    const Valuation valuation = row_valuation(row, static_cast<int>(count));
    std::string text;
    for (size_t n = 0; n < count; ++n)
        text += (n == 0 ? "" : ",") + names[n] + (valuation.atoms[n] == VALUE_TRUE ? "=1" : "=0");
    return text;
}

// The fully parenthesised formula of text, which vorn-render prints first.
std::string formula_of_text(const std::string &text)
{
    SyntaxTree tree{};
    EXPECT_EQ(validate_proposition(text.c_str(), tree), 0) << text;
    const std::string formula = formula_of(tree);
    release_tree(tree);
    return formula;
}

// What a run of --values VALUES --nodes --classify --compare OTHER PROPOSITION prints, by the
// evaluator: the lines after the formula line, but for --nodes' (node_values holds each node's
// value for them).
struct Expected {
    std::string lines;
    std::vector<std::string> node_values;
};

Expected expected_answers(const std::string &formula_text, const std::string &other_text,
                          const std::vector<int> &atom_values)
{
    OracleAtoms atoms;
    OracleFormula formula, other;
    EXPECT_TRUE(read_formula(formula_text, atoms, formula)) << formula_text;
    const size_t own = atoms.names.size();
    EXPECT_TRUE(read_formula(other_text, atoms, other)) << other_text;
    const size_t all = atoms.names.size();
    Expected expected;

    std::vector<int> values = atom_values;
    values.resize(own, 1);
    const std::vector<int> node_values = oracle_values(formula, values);
    expected.lines = "Hodnota vyroku: " + mark(node_values[0]) + "\n";
    for (int value : node_values)
        expected.node_values.push_back(mark(value));

    const int n = static_cast<int>(own);
    uint64_t first_true = 0, first_false = 0;
    const bool can_be_true =
        first_table_row(n, [&](uint64_t b) { return oracle_block(formula, n, b); }, first_true);
    const bool can_be_false =
        first_table_row(n, [&](uint64_t b) { return ~oracle_block(formula, n, b); }, first_false);
    const char *kind = !can_be_true    ? "kontradikcia"
                       : !can_be_false ? "tautologia"
                                       : "kontingencia";
    expected.lines += std::string("Vyrok je ") + kind + ".\n";
    if (can_be_true)
        expected.lines +=
            "Prvy riadok s hodnotou 1: " + row_text(first_true, atoms.names, own) + "\n";
    if (can_be_false)
        expected.lines +=
            "Prvy riadok s hodnotou 0: " + row_text(first_false, atoms.names, own) + "\n";

    // Over the union of the atoms, each formula reading its own numbers of them.
    const int u = static_cast<int>(all);
    auto first_block = [&](uint64_t b) { return oracle_block(formula, u, b); };
    auto other_block = [&](uint64_t b) { return oracle_block(other, u, b); };
    uint64_t differ = 0, row = 0;
    const bool differs =
        first_table_row(u, [&](uint64_t b) { return first_block(b) ^ other_block(b); }, differ);
    const bool first_follows =
        !first_table_row(u, [&](uint64_t b) { return other_block(b) & ~first_block(b); }, row);
    const bool other_follows =
        !first_table_row(u, [&](uint64_t b) { return first_block(b) & ~other_block(b); }, row);
    if (!differs) {
        expected.lines += "Vyroky su ekvivalentne: v kazdom riadku maju rovnaku hodnotu.\n";
        return expected;
    }
    const bool first_value = first_block(differ / 64) >> (differ % 64) & 1;
    expected.lines += "Vyroky nie su ekvivalentne.\nPrvy riadok, v ktorom sa lisia: " +
                      row_text(differ, atoms.names, all) + "; vyrok v nom ma hodnotu " +
                      (first_value ? "1" : "0") + ", porovnavany " + (first_value ? "0" : "1") +
                      ".\n";
    expected.lines += first_follows   ? "Vyrok vyplyva z porovnavaneho.\n"
                      : other_follows ? "Porovnavany vyrok vyplyva z vyroku.\n"
                                      : "Ani jeden z nich nevyplyva z druheho.\n";
    return expected;
}

// ---- The answers against the table ----

// Seeded propositions of up to 12 atoms, each with a partial valuation written in a random order
// and case, and compared with a second one that shares some of its atoms: the formula's value,
// every node's VALUE, the kind with both first rows and the comparison, all from one run.
TEST_F(Meaning, EveryAnswerMatchesTheTableForSeededPropositionsOfUpTo12Atoms)
{
    seeded::Random random(31005);
    int kinds_seen[3] = {};
    for (int k = 0; k < 150; ++k) {
        const int atom_count = 1 + random.below(12);
        const std::string text = seeded::proposition(random, atom_count);
        const int other_atoms = 1 + random.below(12);
        const std::string other =
            seeded::proposition(random, other_atoms, random.below(atom_count + 1));
        SCOPED_TRACE(text + " against " + other);

        // The atoms in their order of first appearance, as the evaluator numbers them.
        const std::string formula = formula_of_text(text);
        OracleAtoms atoms;
        OracleFormula unused;
        ASSERT_TRUE(read_formula(formula, atoms, unused));
        const Valuation valuation = seeded::valuation(random, atom_count, 30);
        std::vector<int> atom_values;
        std::vector<std::string> entries;
        for (size_t n = 0; n < atoms.names.size(); ++n) {
            const TruthValue value = valuation.atoms[n];
            atom_values.push_back(value == VALUE_TRUE ? 2 : value == VALUE_FALSE ? 0 : 1);
            if (value == VALUE_UNKNOWN)
                continue;
            std::string name = atoms.names[n];
            if (random.percent(30))
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char c) { return std::toupper(c); });
            entries.push_back(name + (value == VALUE_TRUE ? "=1" : "=0"));
        }
        for (size_t j = entries.size(); j > 1; --j)
            std::swap(entries[j - 1],
                      entries[static_cast<size_t>(random.below(static_cast<int>(j)))]);
        std::string values;
        for (const std::string &entry : entries)
            values += (values.empty() ? "" : ",") + entry;

        const CliRun r = run({"--values", values, "--nodes", "--classify", "--compare", other,
                              "--", text});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.err, "");
        const Expected expected = expected_answers(formula, formula_of_text(other), atom_values);
        const std::vector<std::string> lines = lines_of(r.out);
        const size_t answer_lines = lines_of(expected.lines).size();
        ASSERT_GE(lines.size(), 1 + answer_lines + expected.node_values.size());
        EXPECT_EQ(lines[0], formula);
        std::string answers;
        for (size_t j = 1; j <= answer_lines; ++j)
            answers += lines[j] + "\n";
        EXPECT_EQ(answers, expected.lines);
        // Each node's line INDEX CODE PARENT LEFT RIGHT X Y VALUE.
        for (size_t node = 0; node < expected.node_values.size(); ++node) {
            std::istringstream fields(lines[1 + answer_lines + node]);
            std::vector<std::string> field;
            for (std::string f; fields >> f;)
                field.push_back(f);
            ASSERT_EQ(field.size(), 8u) << lines[1 + answer_lines + node];
            EXPECT_EQ(field[0], std::to_string(node));
            EXPECT_EQ(field[7], expected.node_values[node]) << "node " << node;
        }
        ++kinds_seen[lines[2] == "Vyrok je tautologia."     ? 0
                     : lines[2] == "Vyrok je kontradikcia." ? 1
                                                            : 2];
    }
    // The seeds give every kind, so that each form of the answer is checked.
    EXPECT_GT(kinds_seen[0], 0);
    EXPECT_GT(kinds_seen[1], 0);
    EXPECT_GT(kinds_seen[2], 0);
}

// A row that vorn-render prints is taken back by --values and gives the value it was printed
// for: the witnesses and the row where two propositions differ.
TEST_F(Meaning, APrintedRowGivenBackToValuesGivesItsValue)
{
    const std::string text = "Alfa & (b | !gama) | !B & gama";
    const CliRun classified = run({"--classify", "--compare", "alfa | gama", text});
    ASSERT_EQ(classified.status, 0) << classified.err;
    const std::vector<std::string> lines = lines_of(classified.out);
    ASSERT_EQ(lines.size(), 7u) << classified.out;
    const struct {
        std::string line;
        std::string label;
        std::string value;
    } rows[] = {
        {lines[2], "Prvy riadok s hodnotou 1: ", "1"},
        {lines[3], "Prvy riadok s hodnotou 0: ", "0"},
    };
    for (const auto &row : rows) {
        ASSERT_EQ(row.line.rfind(row.label, 0), 0u) << row.line;
        const CliRun valued = run({"--values", row.line.substr(row.label.size()), text});
        EXPECT_EQ(valued.status, 0) << valued.err;
        EXPECT_EQ(lines_of(valued.out).at(1), "Hodnota vyroku: " + row.value);
    }
    // The first proposition's atoms as first written, then the other's new ones.
    EXPECT_EQ(lines[5], "Prvy riadok, v ktorom sa lisia: Alfa=1,b=1,gama=0; vyrok v nom ma "
                        "hodnotu 0, porovnavany 1.");
}

// ---- The values, line by line ----

TEST_F(Meaning, ValuesGiveTheFormulasValueByTheStrongRule)
{
    const struct {
        const char *text;
        const char *values;
        const char *value;
    } cases[] = {
        {"a & b", "a=0", "0"},        // 0 & ? is 0
        {"a & b", "a=1", "?"},        // 1 & ? is unknown
        {"a | b", "B=1", "1"},        // ? | 1 is 1, the name in another case
        {"a | b", "a=0,b=0", "0"},
        {"!a", "", "?"},              // nothing given: every atom unknown
        {"!a", "a=0", "1"},
        {"a & !a", ",a=1,", "0"},     // empty entries are passed over
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with " + c.values);
        const CliRun r = run({"--values", c.values, c.text});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(lines_of(r.out).at(1), std::string("Hodnota vyroku: ") + c.value);
        EXPECT_EQ(lines_of(r.out).size(), 2u);
    }
}

// The VALUE column ends each node's line and no other; without --values the lines are as before.
TEST_F(Meaning, NodesWithValuesEndEachNodeLineWithItsValue)
{
    const CliRun plain = run({"--nodes", "a & (b | !c)"});
    const CliRun valued = run({"--values", "a=1,c=0", "--nodes", "a & (b | !c)"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(valued.status, 0) << valued.err;
    std::vector<std::string> expected = lines_of(plain.out);
    const char *node_values[] = {"1", "1", "1", "?", "1", "0"}; // a & (b | !c), in index order
    for (size_t i = 0; i < 6; ++i)
        expected[1 + i] += std::string(" ") + node_values[i];
    expected.insert(expected.begin() + 1, "Hodnota vyroku: 1");
    EXPECT_EQ(lines_of(valued.out), expected);
}

// ---- What only a solver answers at once ----

// Fifty atoms or more: 2^50 rows and more, which no walk through the table ends.
TEST_F(Meaning, LargePropositionsAreAnsweredByTheSolver)
{
    std::string wide, zeros, ones;
    for (int k = 1; k <= 50; ++k) {
        wide += (k == 1 ? "" : "|") + ("x" + std::to_string(k));
        zeros += (k == 1 ? "" : ",") + ("x" + std::to_string(k) + "=0");
        ones += (k == 1 ? "" : ",") + ("x" + std::to_string(k) + "=1");
    }
    const std::string unsatisfiable = "(p|q)&(!p|q)&(p|!q)&(!p|!q)";
    const struct {
        std::vector<std::string> args;
        std::string answers; // the lines after the formula line
    } cases[] = {
        {{"--classify", "(" + wide + ")&(" + unsatisfiable + ")"},
         "Vyrok je kontradikcia.\nPrvy riadok s hodnotou 0: " + ones + ",p=1,q=1\n"},
        // The only row that makes it 0 is the last one of 2^50.
        {{"--classify", wide},
         "Vyrok je kontingencia.\nPrvy riadok s hodnotou 1: " + ones +
             "\nPrvy riadok s hodnotou 0: " + zeros + "\n"},
        {{"--classify", "(" + wide + ")|!(" + wide + ")"},
         "Vyrok je tautologia.\nPrvy riadok s hodnotou 1: " + ones + "\n"},
        {{"--compare", "p&!p", "(" + wide + ")&(" + unsatisfiable + ")"},
         "Vyroky su ekvivalentne: v kazdom riadku maju rovnaku hodnotu.\n"},
        // They differ only where q is 1 and every xk 0: the last row but one.
        {{"--compare", "q", "(" + wide + ")&q"},
         "Vyroky nie su ekvivalentne.\nPrvy riadok, v ktorom sa lisia: " + zeros +
             ",q=1; vyrok v nom ma hodnotu 0, porovnavany 1.\n"
             "Porovnavany vyrok vyplyva z vyroku.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[0]);
        const CliRun r = run(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        const size_t end = r.out.find('\n');
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(r.out.substr(end + 1), c.answers);
    }
}

// ---- With a picture, a file and a batch ----

TEST_F(Meaning, TheAnswersGoWithAPictureFileAndAPropositionFile)
{
    write_file(path("p.vrn"), "a | !a\n");
    const CliRun r = run({"--values", "a=0", "--classify", "-o", "tree.svg", "-f", "p.vrn"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "(a|(!a))\nHodnota vyroku: 1\nVyrok je tautologia.\n"
                     "Prvy riadok s hodnotou 1: a=1\n");
    EXPECT_EQ(read_file(path("tree.svg")).rfind("<?xml", 0), 0u);
    // On standard output the picture is all there is: the values are drawn, not printed.
    const CliRun streamed = run({"--values", "a=0", "--format", "svg", "-o", "-", "a | !a"});
    ASSERT_EQ(streamed.status, 0) << streamed.err;
    EXPECT_EQ(streamed.out.rfind("<?xml", 0), 0u);
    EXPECT_EQ(streamed.out.find("Hodnota"), std::string::npos);
}

// ---- Refusals ----

TEST_F(Meaning, RefusedValuesAndOptionsSayWhyWithStatus2AndPrintNothing)
{
    write_file(path("p.vrn"), "a\n");
    write_file(path("q.vrn"), "b\n");
    const std::string too_long(510, 'a');
    const struct {
        std::vector<std::string> args;
        std::string error; // the one line of standard error, without its line end
    } cases[] = {
        {{"--values", "x=1", "a & b"}, "vorn-render: --values: the proposition has no atom 'x'"},
        {{"--values", "a=2", "a & b"},
         "vorn-render: --values: the value of 'a' must be 0 or 1, not '2'"},
        {{"--values", "a=", "a & b"},
         "vorn-render: --values: the value of 'a' must be 0 or 1, not ''"},
        {{"--values", "a=1,A=0", "a & b"}, "vorn-render: --values: the atom 'A' is given twice"},
        {{"--values", "a", "a & b"}, "vorn-render: --values: 'a' is not NAME=1 or NAME=0"},
        {{"--values", "=1", "a & b"}, "vorn-render: --values: '=1' is not NAME=1 or NAME=0"},
        // An atom of the compared proposition is none of the proposition's.
        {{"--values", "c=1", "--compare", "c", "a"},
         "vorn-render: --values: the proposition has no atom 'c'"},
        {{"--values", "a=1", "--values", "a=0", "a"},
         "vorn-render: option '--values' given twice (see vorn-render --help)"},
        {{"--classify", "--classify", "a"},
         "vorn-render: option '--classify' given twice (see vorn-render --help)"},
        {{"--compare", "a", "--compare", "b", "a"},
         "vorn-render: option '--compare' given twice (see vorn-render --help)"},
        {{"a", "--compare"}, "vorn-render: unexpected argument '--compare' after the proposition "
                             "(see vorn-render --help)"},
        {{"--compare"}, "vorn-render: option '--compare' needs a value (see vorn-render --help)"},
        {{"--compare", too_long, "a"},
         "vorn-render: the proposition of --compare is longer than 509 characters (see "
         "vorn-render --help)"},
        {{"--classify", "--format", "svg", "-o", "-", "a"},
         "vorn-render: --classify cannot go with -o -, which writes the picture to standard "
         "output (see vorn-render --help)"},
        {{"--compare", "b", "--format", "svg", "-o", "/dev/stdout", "a"},
         "vorn-render: --compare cannot go with -o '/dev/stdout', which is standard output (see "
         "vorn-render --help)"},
        {{"--values", "a=1", "--format", "svg", "-f", "p.vrn", "-f", "q.vrn"},
         "vorn-render: --values cannot go with several -f FILE or --out-dir (see vorn-render "
         "--help)"},
        {{"--classify", "--format", "svg", "--out-dir", ".", "-f", "p.vrn"},
         "vorn-render: --classify cannot go with several -f FILE or --out-dir (see vorn-render "
         "--help)"},
        {{"--compare", "a", "--format", "svg", "-f", "p.vrn", "-f", "q.vrn"},
         "vorn-render: --compare cannot go with several -f FILE or --out-dir (see vorn-render "
         "--help)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.error + "\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(file_exists(path("p.svg")));
}

// A refused proposition or compared proposition is the usual refusal, status 1, the compared
// one's marked as such; the proposition's comes first.
TEST_F(Meaning, ARefusedPropositionOrComparedPropositionIsTheUsualRefusal)
{
    const std::string refusal = "Validator: Chyba je pri 4. znaku vyroku.\na &\n   ^\n"
                                "Tu chyba operand: atom alebo vyrok v zatvorkach.\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--compare", "a &", "b"}, "Porovnavany vyrok: " + refusal},
        {{"--compare", "b", "--classify", "a &"}, refusal},
        {{"--compare", "a &", "--values", "x=1", "b"}, "Porovnavany vyrok: " + refusal},
        {{"--values", "x=1", "a &"}, refusal},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[1]);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
