// The truth table's columns from the tree, and its rows computed a machine word at a time.
#include "model/truth_table.h"

#include <cstring>
#include <new>
#include <unordered_map>

// Bit j of ROW_BIT_WORDS[k] is bit k of j: the value, counting up, of the atom that bit k of the
// row's number gives, for the 64 rows of any block.
static const uint64_t ROW_BIT_WORDS[6] = {
    0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
    0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull,
};

namespace {

// The column of each distinct sub-formula that is no atom, by its connective and its operands'
// columns: two nodes of equal texts have equal operand columns, by induction from the atoms.
typedef std::unordered_map<uint64_t, int> ColumnIndex;

uint64_t column_key(int code, int left, int right)
{
    return static_cast<uint64_t>(code) << 40 | static_cast<uint64_t>(left + 1) << 20 |
           static_cast<uint64_t>(right + 1);
}

// The column of the sub-formula at node index, its operands' columns added first (post-order);
// -1 when the links below it do not make a whole tree. Only links that point forward are
// followed, so a damaged tree cannot send the walk round a loop.
int add_columns(const SyntaxTree &tree, int index, int parent, TruthTable &table,
                ColumnIndex &known)
{
    if (index <= parent || index >= tree.node_count)
        return -1;
    const TreeNode &node = tree.nodes[index];
    if (node.code >= 1 && node.code <= tree.atom_count)
        return node.code - 1;
    int left = -1;
    if (node.code == OP_AND || node.code == OP_OR)
        left = add_columns(tree, node.left, index, table, known);
    else if (node.code != OP_NOT || node.left != 0)
        return -1;
    const int right = add_columns(tree, node.right, index, table, known);
    if (right < 0 || (node.code != OP_NOT && left < 0))
        return -1;
    const auto found = known.emplace(column_key(node.code, left, right),
                                     static_cast<int>(table.columns.size()));
    if (found.second)
        table.columns.push_back({node.code, left, right});
    return found.first->second;
}

} // namespace

int make_truth_table(const SyntaxTree &tree, TruthTable &table)
{
    table.columns.clear();
    table.block.clear();
    table.atom_count = 0;
    try {
        for (int atom = 1; atom <= tree.atom_count; ++atom)
            table.columns.push_back({static_cast<uint8_t>(atom), -1, -1});
        ColumnIndex known;
        const int formula = add_columns(tree, 0, -1, table, known);
        // The formula's column is the last: the root is the last node in post-order, and no
        // other sub-formula equals the whole; a formula that is an atom is that atom, alone.
        if (formula < 0 || formula != static_cast<int>(table.columns.size()) - 1) {
            table.columns.clear();
            return -1;
        }
        table.block.assign(table.columns.size(), 0);
    } catch (const std::bad_alloc &) {
        table.columns.clear();
        table.block.clear();
        return -1;
    }
    table.atom_count = tree.atom_count;
    memcpy(table.atoms, tree.atoms, sizeof table.atoms);
    return 0;
}

long table_row_count(const TruthTable &table)
{
    if (table.columns.empty() || table.atom_count > TABLE_ATOM_LIMIT)
        return 0;
    return 1L << table.atom_count;
}

long table_block_count(const TruthTable &table)
{
    return (table_row_count(table) + TABLE_BLOCK_ROWS - 1) / TABLE_BLOCK_ROWS;
}

int table_block_rows(const TruthTable &table, long block)
{
    const long left = table_row_count(table) - block * TABLE_BLOCK_ROWS;
    return left < TABLE_BLOCK_ROWS ? static_cast<int>(left) : TABLE_BLOCK_ROWS;
}

void compute_table_block(TruthTable &table, RowOrder order, long block)
{
    uint64_t *word = table.block.data();
    const int atoms = table.atom_count;
    // Counting up, atom i (from 0) is bit atoms - 1 - i of the row's number, so that the last
    // atom changes fastest; the low 6 bits number the row within its block, the rest are the
    // block's. The textbooks' order is the same with every value flipped.
    const uint64_t flip = order == ORDER_TRUE_FIRST ? ~0ull : 0;
    for (int i = 0; i < atoms; ++i) {
        const int bit = atoms - 1 - i;
        const uint64_t up = bit < 6 ? ROW_BIT_WORDS[bit] : ((block >> (bit - 6)) & 1) ? ~0ull : 0;
        word[i] = up ^ flip;
    }
    const TableColumn *column = table.columns.data();
    const size_t count = table.columns.size();
    for (size_t c = static_cast<size_t>(atoms); c < count; ++c) {
        const TableColumn &op = column[c];
        switch (op.code) {
        case OP_AND: word[c] = word[op.left] & word[op.right]; break;
        case OP_OR: word[c] = word[op.left] | word[op.right]; break;
        default: word[c] = ~word[op.right]; break;
        }
    }
}

TableCounts count_table_rows(TruthTable &table)
{
    TableCounts counts = {0, 0};
    const long blocks = table_block_count(table);
    for (long block = 0; block < blocks; ++block) {
        compute_table_block(table, ORDER_FALSE_FIRST, block);
        const int rows = table_block_rows(table, block);
        const uint64_t real = rows == TABLE_BLOCK_ROWS ? ~0ull : (1ull << rows) - 1;
        const long ones = __builtin_popcountll(table.block.back() & real);
        counts.true_rows += ones;
        counts.false_rows += rows - ones;
    }
    return counts;
}

PropositionKind table_kind(const TableCounts &counts)
{
    if (counts.false_rows == 0)
        return KIND_TAUTOLOGY;
    if (counts.true_rows == 0)
        return KIND_CONTRADICTION;
    return KIND_CONTINGENT;
}

void walk_table_column(const TruthTable &table, int column, FormulaToken token, void *context)
{
    const TableColumn &c = table.columns[static_cast<size_t>(column)];
    if (column < table.atom_count) {
        token(context, table.atoms[c.code - 1]);
        return;
    }
    token(context, "(");
    if (c.left >= 0)
        walk_table_column(table, c.left, token, context);
    token(context, connective_text(c.code));
    walk_table_column(table, c.right, token, context);
    token(context, ")");
}
