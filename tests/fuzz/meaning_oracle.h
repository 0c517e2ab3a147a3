// An evaluator of propositions written apart from the model's, for its tests and fuzz target: its
// own reading of the fully parenthesised formula, three values ordered 0 < ? < 1 (a conjunction
// the least of its operands, a disjunction the greatest, a negation the mirror), and the truth
// table by brute force, 64 rows a word.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/syntax_tree.h"
#include "model/valuation.h"

// Atoms numbered from 1 in the order their names first occur, ignoring case; shared by two
// formulas, it numbers them as a comparison does (the first's, then the other's new ones).
struct OracleAtoms {
    std::vector<std::string> names; // as first written
};

// A formula as a program in postfix order: each step pushes an atom's value or combines the
// values on top. node is the step's subformula counted in the order the subformulas begin in the
// text, which is the order of the tree's node indices.
struct OracleFormula {
    struct Step {
        char op; // 0 for an atom, '&', '|' or '!'
        int atom;
        int node;
    };
    std::vector<Step> steps;
    int node_count = 0;
};

// The fully parenthesised formula of tree, as vorn-render prints it: "(a&(b|(!c)))".
std::string formula_of(const SyntaxTree &tree);

// Reads formula (a name, "(!F)" or "(F&G)" / "(F|G)"), numbering its atoms in atoms. False when
// formula is not of that form.
bool read_formula(const std::string &formula, OracleAtoms &atoms, OracleFormula &out);

// Every subformula's value, 0 (0), 1 (unknown) or 2 (1), with atom n at atom_values[n - 1].
std::vector<int> oracle_values(const OracleFormula &formula, const std::vector<int> &atom_values);

// The formula's value in the rows block * 64 .. block * 64 + 63 of the table over atom_count
// atoms (at most 63), bit j for row block * 64 + j. Row r gives atom n the value 1 unless bit
// atom_count - n of r is set: every atom 1 first, the last changing fastest. Bits of rows past
// the table's end are 0.
uint64_t oracle_block(const OracleFormula &formula, int atom_count, uint64_t block);

// Which rows of a block the table holds: 2^atom_count rows in all.
uint64_t table_mask(int atom_count, uint64_t block);

// Row r as a valuation of atom_count atoms, every atom 1 or 0.
Valuation row_valuation(uint64_t row, int atom_count);

// The first row among those of a table of atom_count atoms whose bit the function sets, as
// found block by block; false when no row has it.
template <typename BlockBits>
bool first_table_row(int atom_count, BlockBits bits, uint64_t &row)
{
    const uint64_t blocks = atom_count <= 6 ? 1 : uint64_t(1) << (atom_count - 6);
    for (uint64_t block = 0; block < blocks; ++block) {
        const uint64_t word = bits(block) & table_mask(atom_count, block);
        if (word != 0) {
            int j = 0;
            while ((word >> j & 1) == 0)
                ++j;
            row = block * 64 + static_cast<uint64_t>(j);
            return true;
        }
    }
    return false;
}
