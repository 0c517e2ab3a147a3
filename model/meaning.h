// What a proposition means over all its valuations: its kind with the first rows that make it 1
// and 0, and the comparison of two propositions.
//
// Rows are taken in the truth table's order: every atom 1 first, the last atom changing
// fastest, atoms in their order of first appearance. The first row with a property is unique,
// so every front end gives the same answer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/syntax_tree.h"
#include "model/valuation.h"

enum PropositionKind {
    KIND_TAUTOLOGY,     // 1 in every row
    KIND_CONTRADICTION, // 0 in every row
    KIND_CONTINGENT,    // neither: 1 in some row and 0 in another
};

// The solver's memory, with the contract of malloc; each block is released with free.
typedef void *(*SolverAllocator)(size_t size);

struct Classification {
    PropositionKind kind;
    // The first row that makes the proposition 1, every atom 1 or 0; every atom unknown for a
    // contradiction.
    Valuation true_witness;
    // The first row that makes it 0; every atom unknown for a tautology.
    Valuation false_witness;
};

// The atoms of two propositions together: the first's in their order, then the other's that the
// first lacks (names compared ignoring case, as within one proposition), in their order.
struct AtomUnion {
    int atom_count;
    char names[MAX_VALUATION_ATOMS][ATOM_NAME_SIZE]; // each as its proposition first wrote it
    uint16_t other_atoms[MAX_ATOMS]; // the union number of the other's atom n at entry n - 1;
                                     // the first's atom n is the union's atom n
};

struct Comparison {
    AtomUnion atoms;
    bool equivalent;    // the same value in every row: each follows from the other
    bool first_follows; // every row that makes the other 1 makes the first 1
    bool other_follows; // every row that makes the first 1 makes the other 1
    // Unless equivalent, the first row over the union's atoms in which the two values differ,
    // every atom 1 or 0 (its first atom_count entries are a valuation of the first proposition),
    // and the two values there. Equivalent: every atom unknown, both values unknown.
    Valuation difference;
    TruthValue first_value;
    TruthValue other_value;
};

// The kind of the proposition of tree, which a parse accepted, with its witnesses. 0, or -1 when
// the solver's memory could not be allocated (classification then zeroed); allocate nullptr is
// malloc. The tree is only read.
int classify_proposition(const SyntaxTree &tree, Classification &classification,
                         SolverAllocator allocate = nullptr);

// Compares the propositions of two trees that a parse accepted, over the union of their atoms.
// 0, or -1 when the solver's memory could not be allocated (comparison then zeroed).
int compare_propositions(const SyntaxTree &first, const SyntaxTree &other,
                         Comparison &comparison, SolverAllocator allocate = nullptr);
