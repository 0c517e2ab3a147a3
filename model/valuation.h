// A valuation of a proposition's atoms, and the value it gives every node of the syntax tree.
#pragma once

#include <cstdint>

#include "model/syntax_tree.h"

// A truth value. Unknown is zero, so that a zero-initialised valuation leaves every atom open.
enum TruthValue : uint8_t {
    VALUE_UNKNOWN = 0,
    VALUE_FALSE = 1,
    VALUE_TRUE = 2,
};

enum {
    // A comparison's rows range over the atoms of two propositions together.
    MAX_VALUATION_ATOMS = 2 * MAX_ATOMS,
};

// The value of each atom: atom n (the node code n) is entry n - 1, as in the tree's atom table.
// Zero-initialised (Valuation valuation{}) every atom is unknown.
struct Valuation {
    TruthValue atoms[MAX_VALUATION_ATOMS];
};

// Writes the value of every node of tree under valuation into values[0 .. node_count - 1]
// (values[0] is the proposition's): an atom's value is the valuation's, and a connective is 1
// or 0 as soon as the known values of its operands decide it (0 & ? is 0, 1 | ? is 1, !? is
// unknown), unknown otherwise. The tree is only read, nothing is allocated.
void evaluate_nodes(const SyntaxTree &tree, const Valuation &valuation, TruthValue *values);
