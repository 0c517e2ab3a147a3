// The fully parenthesised formula of a syntax tree, token by token, for every front end.
#pragma once

#include "model/syntax_tree.h"

// Called with each token in turn: "(", an atom's name as stored, a connective's character, ")".
typedef void (*FormulaToken)(void *context, const char *token);

// The formula of tree from its root, every connective with its operands in parentheses. Only
// links that point forward are followed, which ends the walk at an absent child (0) and refuses
// a link back; empty slots and atoms beyond atom_count give no token.
void walk_formula(const SyntaxTree &tree, FormulaToken token, void *context);
// Where each node's sub-formula stands in the formula that walk_formula gives: spans[i] for
// node i, for every node the walk reaches (spans holds node_count entries; the others are left
// as they are).
void formula_spans(const SyntaxTree &tree, TextSpan *spans);
