// A proposition's truth table: one column a distinct sub-formula, its rows computed a block of
// 64 at a time, one bit of a machine word a row, so that no size grows with the rows.
#pragma once

#include <cstdint>
#include <vector>

#include "model/formula.h"
#include "model/meaning.h"
#include "model/syntax_tree.h"

enum {
    TABLE_BLOCK_ROWS = 64, // the rows of a block: one bit of a column's word each
    TABLE_ATOM_LIMIT = 20, // the most atoms whose rows are computed: 1,048,576 rows
};

// The order of the rows: the textbooks' (every atom 1 first, the last atom changing fastest),
// or counting up from every atom 0 (the last atom again changing fastest).
enum RowOrder { ORDER_TRUE_FIRST, ORDER_FALSE_FIRST };

struct TableColumn {
    uint8_t code; // an atom's number (1..128), or OP_AND, OP_OR, OP_NOT
    int left;     // the column of the left operand; -1 for an atom and a negation
    int right;    // the column of the right operand, a negation's one; -1 for an atom
};

// The columns, in order: the atoms in the order of their first appearance (column n - 1 is atom
// n), then every distinct sub-formula that is no atom at its first place in post-order (children
// before their parent, left before right), so that each column's operands come before it; the
// last column is the formula. Two sub-formulas are one column when their fully parenthesised
// texts are equal, atoms compared as the tree compares them.
struct TruthTable {
    std::vector<TableColumn> columns;
    int atom_count;
    AtomTable atoms;             // the names as first written, for the columns' texts
    std::vector<uint64_t> block; // the block last computed: a word a column, bit j its row j
};

// How many rows of the table hold each value of the formula.
struct TableCounts {
    long true_rows;
    long false_rows;
};

// The table of tree, a proposition that validation accepted: its columns, and the room for one
// block. 0, or -1 when the record cannot be allocated or tree holds no whole proposition (it is
// empty, or a refusal left it partial); table is then left without columns.
int make_truth_table(const SyntaxTree &tree, TruthTable &table);

// 2 to the power of the atoms, and the blocks that hold them; 0 for a table of more than
// TABLE_ATOM_LIMIT atoms, whose rows are not computed, and for one without columns.
long table_row_count(const TruthTable &table);
long table_block_count(const TruthTable &table);
// The rows that block holds: 64, or fewer in the one block of a table of under 6 atoms.
int table_block_rows(const TruthTable &table, long block);

// Fills table.block with the rows 64 * block to 64 * block + 63 in order: bit j of a column's
// word is its value in the block's row j (bits past the block's rows are left undefined).
// block is below table_block_count.
void compute_table_block(TruthTable &table, RowOrder order, long block);

// The rows of each value, whatever the order; every block is computed, table.block left holding
// the last.
TableCounts count_table_rows(TruthTable &table);
// The kind that the counts of a whole table give.
PropositionKind table_kind(const TableCounts &counts);

// The fully parenthesised text of column, token by token as walk_formula gives a tree's: "(", an
// atom's name as first written, a connective's character, ")".
void walk_table_column(const TruthTable &table, int column, FormulaToken token, void *context);
