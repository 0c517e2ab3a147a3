// The truth table in the model: its columns, its rows block by block, its counts and kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/meaning.h"
#include "model/parser.h"
#include "model/truth_table.h"
#include "model/valuation.h"
#include "tests/table_oracle.h"

namespace {

void add_token(void *context, const char *token)
{
    *static_cast<std::string *>(context) += token;
}

std::vector<std::string> column_texts(const TruthTable &table)
{
    std::vector<std::string> texts;
    for (size_t c = 0; c < table.columns.size(); ++c) {
        std::string text;
        walk_table_column(table, static_cast<int>(c), add_token, &text);
        texts.push_back(text);
    }
    return texts;
}

class TruthTables : public testing::Test {
protected:
    void TearDown() override { release_tree(tree); }

    void make(const std::string &text)
    {
        ASSERT_EQ(validate_proposition(text.c_str(), tree), 0) << text;
        ASSERT_EQ(make_truth_table(tree, table), 0) << text;
    }

    // The value of column in row (counted from 0) of the order.
    int value(RowOrder order, long row, int column)
    {
        compute_table_block(table, order, row / TABLE_BLOCK_ROWS);
        return static_cast<int>(table.block[static_cast<size_t>(column)] >>
                                (row % TABLE_BLOCK_ROWS) & 1);
    }

    SyntaxTree tree{};
    TruthTable table{};
};

TEST_F(TruthTables, HaveTheAtomsThenEachDistinctSubFormulaInPostOrder)
{
    struct Case {
        const char *text;
        std::vector<std::string> columns;
    };
    const Case cases[] = {
        {"a & (b | !c)", {"a", "b", "c", "(!c)", "(b|(!c))", "(a&(b|(!c)))"}},
        {"a", {"a"}},
        {"!!a", {"a", "(!a)", "(!(!a))"}},
        // The atoms in the order they are first met; one atom of any case, named as first written.
        {"b & A & b & a", {"b", "A", "(b&A)", "(A&(b&A))", "(b&(A&(b&A)))"}},
        // Written twice, one column, at its first place; not so for a text of other order.
        {"(a|b) & !(a|b)", {"a", "b", "(a|b)", "(!(a|b))", "((a|b)&(!(a|b)))"}},
        {"(a&b) | (b&a)", {"a", "b", "(a&b)", "(b&a)", "((a&b)|(b&a))"}},
        {"(a|B) & (c|(A|b))", {"a", "B", "c", "(a|B)", "(c|(a|B))", "((a|B)&(c|(a|B)))"}},
        {"a & a", {"a", "(a&a)"}},
        // A left operand's columns come before the right one's, children before their parent.
        {"(b&c) | (a&!b)", {"b", "c", "a", "(b&c)", "(!b)", "(a&(!b))", "((b&c)|(a&(!b)))"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        make(c.text);
        EXPECT_EQ(column_texts(table), c.columns);
        EXPECT_EQ(table.atom_count, tree.atom_count);
    }
}

TEST_F(TruthTables, ListRowsInTheTextbooksOrderOrCountingUp)
{
    make("a & !b");
    // Columns a, b, (!b), (a&(!b)); rows 11, 10, 01, 00 in the textbooks' order.
    const int true_first[4][4] = {{1, 1, 0, 0}, {1, 0, 1, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    ASSERT_EQ(table_row_count(table), 4);
    ASSERT_EQ(table_block_count(table), 1);
    ASSERT_EQ(table_block_rows(table, 0), 4);
    for (long row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(value(ORDER_TRUE_FIRST, row, column), true_first[row][column])
                << "row " << row << " column " << column;
            EXPECT_EQ(value(ORDER_FALSE_FIRST, row, column), true_first[3 - row][column])
                << "row " << row << " column " << column;
        }
    }
}

// Tables of 13 to 20 atoms, where the atoms read first come from the block's number: every column
// of blocks at both ends, across the bits and at random, against the oracle.
TEST_F(TruthTables, EqualBruteForceInEveryBlockUpToTwentyAtoms)
{
    oracle::Generator generator(32013u);
    for (int n = 0; n < 60; ++n) {
        oracle::Proposition p = generator.next(20);
        if (n % 3 == 0) // also the most atoms
            p = {"(x0|x1)&(x2|!x3)&(x4|x5)&(x6|!x7)&(x8|x9)&(x10|!x11)&(x12|x13)&(x14|!x15)&"
                 "(x16|x17)&(!x18|x19)",
                 "((x0|x1)&((x2|(!x3))&((x4|x5)&((x6|(!x7))&((x8|x9)&((x10|(!x11))&((x12|x13)&"
                 "((x14|(!x15))&((x16|x17)&((!x18)|x19))))))))))"};
        SCOPED_TRACE(p.text);
        make(p.text);
        const oracle::Table expected(p.formula);
        ASSERT_EQ(column_texts(table), expected.headings);
        const size_t atoms = expected.atoms.size();
        if (atoms < 13)
            continue;
        const long rows = 1L << atoms;
        std::vector<long> picked = {0, 63, 64, rows - 64, rows - 1};
        for (size_t bit = 6; bit < atoms; ++bit)
            picked.push_back((1L << bit) + static_cast<long>(generator.random()() % 64));
        for (int i = 0; i < 8; ++i)
            picked.push_back(static_cast<long>(generator.random()() % static_cast<unsigned>(rows)));
        for (const bool true_first : {true, false}) {
            for (const long row : picked) {
                // The valuation of row: the odometer's reading, the last atom its lowest digit.
                std::vector<int> values(atoms);
                for (size_t i = 0; i < atoms; ++i) {
                    const int up = static_cast<int>(row / (1L << (atoms - 1 - i)) % 2);
                    values[i] = true_first ? 1 - up : up;
                }
                const std::vector<int> want = expected.row(values);
                for (size_t c = 0; c < want.size(); ++c)
                    ASSERT_EQ(value(true_first ? ORDER_TRUE_FIRST : ORDER_FALSE_FIRST, row,
                                    static_cast<int>(c)),
                              want[c])
                        << "row " << row << " column " << expected.headings[c];
            }
        }
    }
}

TEST_F(TruthTables, CountTheRowsOfEachValueAndSayTheKind)
{
    struct Case {
        const char *text;
        long true_rows, false_rows;
        PropositionKind kind;
    };
    const Case cases[] = {
        {"a | !a", 2, 0, KIND_TAUTOLOGY},
        {"a & !a", 0, 2, KIND_CONTRADICTION},
        {"a", 1, 1, KIND_CONTINGENT},
        {"a & (b | !c)", 3, 5, KIND_CONTINGENT},
        {"!(a & b) | (!a | !b) & c | !c", 6, 2, KIND_CONTINGENT}, // | binds tighter than &
        {"(!(a & b)) | (!a | !b)", 3, 1, KIND_CONTINGENT},
        {"!(a&b) | !(!a | !b)", 4, 0, KIND_TAUTOLOGY},
        // Twenty atoms, every block, and both ends of the rows.
        {"x1|x2|x3|x4|x5|x6|x7|x8|x9|x10|x11|x12|x13|x14|x15|x16|x17|x18|x19|x20", 1048575, 1,
         KIND_CONTINGENT},
        {"x1&x2&x3&x4&x5&x6&x7&x8&x9&x10&x11&x12&x13&x14&x15&x16&x17&x18&x19&x20", 1, 1048575,
         KIND_CONTINGENT},
        {"(x1|x2|x3|x4|x5|x6|x7|x8|x9|x10|x11|x12|x13|x14|x15|x16|x17|x18|x19|x20) | !x1",
         1048576, 0, KIND_TAUTOLOGY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        make(c.text);
        const TableCounts counts = count_table_rows(table);
        EXPECT_EQ(counts.true_rows, c.true_rows);
        EXPECT_EQ(counts.false_rows, c.false_rows);
        EXPECT_EQ(table_kind(counts), c.kind);
    }
}

// The atoms' values in the first row of the textbooks' order whose formula has value, as the
// table's own columns give them; empty when no row has it.
std::vector<TruthValue> first_row(TruthTable &table, bool value)
{
    for (long block = 0; block < table_block_count(table); ++block) {
        compute_table_block(table, ORDER_TRUE_FIRST, block);
        const int rows = table_block_rows(table, block);
        const uint64_t formula = value ? table.block.back() : ~table.block.back();
        for (int j = 0; j < rows; ++j) {
            if ((formula >> j & 1) == 0)
                continue;
            std::vector<TruthValue> atoms;
            for (int i = 0; i < table.atom_count; ++i)
                atoms.push_back(table.block[static_cast<size_t>(i)] >> j & 1 ? VALUE_TRUE
                                                                             : VALUE_FALSE);
            return atoms;
        }
    }
    return {};
}

// Two ways to the same answers: the table's counts and first rows, and the solver's kind and
// first witnesses.
TEST_F(TruthTables, AgreeWithTheKindAndTheFirstWitnessesOfTheMeaning)
{
    oracle::Generator generator(31032u);
    for (int n = 0; n < 300; ++n) {
        const oracle::Proposition p = generator.next(n % 10 == 0 ? 20 : 12);
        SCOPED_TRACE(p.text);
        make(p.text);
        Classification classification;
        ASSERT_EQ(classify_proposition(tree, classification), 0);
        EXPECT_EQ(table_kind(count_table_rows(table)), classification.kind);
        for (const bool value : {true, false}) {
            const Valuation &witness =
                value ? classification.true_witness : classification.false_witness;
            const std::vector<TruthValue> row = first_row(table, value);
            std::vector<TruthValue> expected;
            if (!row.empty())
                expected.assign(witness.atoms, witness.atoms + table.atom_count);
            EXPECT_EQ(row, expected) << "the first row of value " << value;
        }
    }
}

TEST_F(TruthTables, RefuseATreeThatIsNoWholePropositionAndComputeNoRowsBeyondTheLimit)
{
    // Empty, and left partial by a refusal.
    EXPECT_EQ(make_truth_table(tree, table), -1);
    EXPECT_TRUE(table.columns.empty());
    EXPECT_EQ(table_row_count(table), 0);
    for (const char *text : {"a&", "(a|b", "a&&b", "!"}) {
        SCOPED_TRACE(text);
        ASSERT_NE(validate_proposition(text, tree), 0);
        EXPECT_EQ(make_truth_table(tree, table), -1);
        EXPECT_TRUE(table.columns.empty());
        EXPECT_EQ(table_block_count(table), 0);
    }
    // A link that points back is not followed.
    make("a&b");
    tree.nodes[2].code = OP_NOT;
    tree.nodes[2].right = 1;
    EXPECT_EQ(make_truth_table(tree, table), -1);

    std::string wide = "y0";
    for (int i = 1; i <= TABLE_ATOM_LIMIT; ++i)
        wide += "&y" + std::to_string(i);
    make(wide);
    EXPECT_EQ(table.atom_count, TABLE_ATOM_LIMIT + 1);
    EXPECT_EQ(table.columns.size(), static_cast<size_t>(2 * TABLE_ATOM_LIMIT + 1));
    EXPECT_EQ(table_row_count(table), 0);
    EXPECT_EQ(table_block_count(table), 0);
    EXPECT_EQ(count_table_rows(table).true_rows + count_table_rows(table).false_rows, 0);
}

} // namespace
