// The value of every node under a valuation: the three-valued rule, against the tests' own
// evaluator on seeded propositions, and the tree left as it was; a valuation's text read entry
// by entry, and written back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/limits.h"
#include "model/parser.h"
#include "model/valuation.h"
#include "model/valuation_text.h"
#include "tests/case_names.h"
#include "tests/fuzz/meaning_oracle.h"
#include "tests/seeded_propositions.h"

namespace {

// "1", "0" or "?" for a value, one character a node.
char value_char(TruthValue value)
{
    return value == VALUE_TRUE ? '1' : value == VALUE_FALSE ? '0' : value == VALUE_UNKNOWN ? '?' : 'X';
}

// The oracle's 0 / 1 / 2 (0, unknown, 1) as the model's values.
TruthValue from_oracle(int value)
{
    return value == 2 ? VALUE_TRUE : value == 0 ? VALUE_FALSE : VALUE_UNKNOWN;
}

int to_oracle(TruthValue value)
{
    return value == VALUE_TRUE ? 2 : value == VALUE_FALSE ? 0 : 1;
}

struct ValueCase {
    std::string text;
    std::string atoms; // one character an atom in order: '1', '0' or '?'
    std::string nodes; // the expected value of each node in index order
};

void PrintTo(const ValueCase &c, std::ostream *os)
{
    *os << quoted_text(c.text) << " with " << c.atoms;
}

class NodeValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(NodeValues, FollowTheStrongThreeValuedRule)
{
    const ValueCase &c = GetParam();
    SyntaxTree tree{};
    ASSERT_EQ(parse_proposition(c.text.c_str(), tree), 0);
    ASSERT_EQ(tree.atom_count, static_cast<int>(c.atoms.size()));
    Valuation valuation{};
    for (size_t n = 0; n < c.atoms.size(); ++n)
        valuation.atoms[n] = c.atoms[n] == '1' ? VALUE_TRUE : c.atoms[n] == '0' ? VALUE_FALSE : VALUE_UNKNOWN;
    std::vector<TruthValue> values(static_cast<size_t>(tree.node_count), static_cast<TruthValue>(9));
    evaluate_nodes(tree, valuation, values.data());
    std::string shown;
    for (TruthValue value : values)
        shown += value_char(value);
    EXPECT_EQ(shown, c.nodes);
    release_tree(tree);
}

// Nodes in index order: a connective, then its left operand's nodes, then its right's.
INSTANTIATE_TEST_SUITE_P(Cases, NodeValues, ::testing::Values(
    ValueCase{"a", "?", "?"},
    ValueCase{"a", "1", "1"},
    ValueCase{"!a", "?", "??"},
    ValueCase{"!a", "0", "10"},
    // A known operand that decides the connective decides it from either side.
    ValueCase{"a&b", "0?", "00?"},
    ValueCase{"a&b", "?0", "0?0"},
    ValueCase{"a|b", "1?", "11?"},
    ValueCase{"a|b", "?1", "1?1"},
    // One that does not leaves it open.
    ValueCase{"a&b", "1?", "?1?"},
    ValueCase{"a|b", "0?", "?0?"},
    ValueCase{"a&b", "11", "111"},
    ValueCase{"a|b", "00", "000"},
    ValueCase{"a&b", "10", "010"},
    ValueCase{"a|b", "01", "101"},
    // Open below, decided above.
    ValueCase{"!(a&b)|c", "??1", "1????1"},
    ValueCase{"!(a&b)&c", "0??", "?100??"},
    // a|!a is open while a is: the rule looks at the operands' values, not at every row.
    ValueCase{"a|!a", "?", "????"},
    // A and a are one atom.
    ValueCase{"A&!a", "1", "0101"}),
    [](const ::testing::TestParamInfo<ValueCase> &param) {
        return text_case_name(param.index, param.param.text);
    });

TEST(NodeValues, MatchTheOracleOnSeededPropositionsAndValuations)
{
    seeded::Random random(31001);
    SyntaxTree tree{};
    std::vector<TruthValue> values(PROPOSITION_SIZE);
    for (int k = 0; k < 5000; ++k) {
        const std::string text = seeded::proposition(random, 1 + random.below(MAX_ATOMS));
        ASSERT_EQ(validate_proposition(text.c_str(), tree), 0) << text;
        // From every atom known to every atom open.
        const Valuation valuation = seeded::valuation(random, tree.atom_count, random.below(101));
        OracleAtoms atoms;
        OracleFormula formula;
        ASSERT_TRUE(read_formula(formula_of(tree), atoms, formula)) << text;
        ASSERT_EQ(formula.node_count, tree.node_count) << text;
        ASSERT_EQ(static_cast<int>(atoms.names.size()), tree.atom_count) << text;
        std::vector<int> atom_values;
        for (int n = 0; n < tree.atom_count; ++n)
            atom_values.push_back(to_oracle(valuation.atoms[n]));
        const std::vector<int> expected = oracle_values(formula, atom_values);
        evaluate_nodes(tree, valuation, values.data());
        for (int i = 0; i < tree.node_count; ++i)
            ASSERT_EQ(values[static_cast<size_t>(i)], from_oracle(expected[static_cast<size_t>(i)]))
                << "node " << i << " of " << text;
    }
    release_tree(tree);
}

// A value that is known is the value of every row that agrees with the valuation on its known
// atoms; with every atom known no node is open.
TEST(NodeValues, AKnownValueHoldsInEveryCompletionOfTheValuation)
{
    seeded::Random random(31002);
    SyntaxTree tree{};
    std::vector<TruthValue> partial(PROPOSITION_SIZE);
    std::vector<TruthValue> complete(PROPOSITION_SIZE);
    for (int k = 0; k < 300; ++k) {
        const std::string text = seeded::proposition(random, 1 + random.below(8));
        ASSERT_EQ(validate_proposition(text.c_str(), tree), 0) << text;
        const Valuation valuation = seeded::valuation(random, tree.atom_count, 50);
        evaluate_nodes(tree, valuation, partial.data());
        for (uint64_t row = 0; row < (uint64_t(1) << tree.atom_count); ++row) {
            Valuation filled = row_valuation(row, tree.atom_count);
            for (int n = 0; n < tree.atom_count; ++n) {
                if (valuation.atoms[n] != VALUE_UNKNOWN)
                    filled.atoms[n] = valuation.atoms[n];
            }
            evaluate_nodes(tree, filled, complete.data());
            for (int i = 0; i < tree.node_count; ++i) {
                const TruthValue known = partial[static_cast<size_t>(i)];
                ASSERT_NE(complete[static_cast<size_t>(i)], VALUE_UNKNOWN) << text;
                ASSERT_TRUE(known == VALUE_UNKNOWN || known == complete[static_cast<size_t>(i)])
                    << "node " << i << " of " << text << ", row " << row;
            }
        }
    }
    release_tree(tree);
}

TEST(NodeValues, LeaveTheTreeAndTheRestOfTheArrayAsTheyWere)
{
    SyntaxTree tree{};
    ASSERT_EQ(validate_proposition("!(a&b)|c", tree), 0);
    const std::vector<TreeNode> before(tree.nodes, tree.nodes + tree.node_capacity);
    const SyntaxTree fields = tree;
    std::vector<TruthValue> values(static_cast<size_t>(tree.node_count) + 4, static_cast<TruthValue>(7));
    Valuation valuation{};
    valuation.atoms[2] = VALUE_TRUE;
    evaluate_nodes(tree, valuation, values.data());
    EXPECT_EQ(memcmp(before.data(), tree.nodes, before.size() * sizeof(TreeNode)), 0);
    EXPECT_EQ(memcmp(&fields, &tree, sizeof tree), 0);
    for (size_t i = static_cast<size_t>(tree.node_count); i < values.size(); ++i)
        EXPECT_EQ(values[i], static_cast<TruthValue>(7)) << "entry " << i;
    release_tree(tree);
}

// Each entry of a valuation's text with what it is, for the atoms a, Beta and c: the taken ones
// set their atoms, a faulty one sets nothing, and the marks and the text written back say so.
TEST(ValuationText, EachEntryIsTakenOrNamedForItsFault)
{
    const char names[][ATOM_NAME_SIZE] = {"a", "Beta", "c"};
    struct Case {
        const char *text;
        std::vector<std::pair<ValuationEntryKind, std::string>> entries;
        const char *marks;
        const char *written;
    } cases[] = {
        {"", {}, "???", ""},
        {",,", {}, "???", ""},
        {"a=1,BETA=0", {{ENTRY_TAKEN, "a=1"}, {ENTRY_TAKEN, "BETA=0"}}, "10?", "a=1,Beta=0"},
        {"c=0,,a=1", {{ENTRY_TAKEN, "c=0"}, {ENTRY_TAKEN, "a=1"}}, "1?0", "a=1,c=0"},
        {"a", {{ENTRY_MALFORMED, "a"}}, "???", ""},
        {"=1", {{ENTRY_MALFORMED, "=1"}}, "???", ""},
        {"x=1,a=0", {{ENTRY_NO_ATOM, "x=1"}, {ENTRY_TAKEN, "a=0"}}, "0??", "a=0"},
        {"x=2", {{ENTRY_NO_ATOM, "x=2"}}, "???", ""},
        {"a=2,a=", {{ENTRY_NOT_BIT, "a=2"}, {ENTRY_NOT_BIT, "a="}}, "???", ""},
        {"a=1,A=0", {{ENTRY_TAKEN, "a=1"}, {ENTRY_TWICE, "A=0"}}, "1??", "a=1"},
        {"a=1=1", {{ENTRY_NOT_BIT, "a=1=1"}}, "???", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Valuation valuation;
        std::vector<ValuationEntry> entries;
        read_valuation_entries(c.text, names, 3, valuation, entries);
        std::vector<std::pair<ValuationEntryKind, std::string>> read;
        for (const ValuationEntry &entry : entries)
            read.emplace_back(entry.kind, entry.text);
        EXPECT_EQ(read, c.entries);
        std::string marks, written;
        write_marks(valuation, 3, marks);
        write_valuation(names, 3, valuation, written);
        EXPECT_EQ(marks, c.marks);
        EXPECT_EQ(written, c.written);
        // The page's reading ignores the faulty entries and names them.
        Valuation ignoring;
        ValuationReading reading;
        read_valuation(c.text, names, 3, ignoring, reading);
        std::string ignoring_marks;
        write_marks(ignoring, 3, ignoring_marks);
        EXPECT_EQ(ignoring_marks, c.marks);
        int faulty = 0;
        for (const auto &entry : c.entries)
            faulty += entry.first != ENTRY_TAKEN;
        EXPECT_EQ(reading.ignored, faulty);
    }
}

} // namespace
