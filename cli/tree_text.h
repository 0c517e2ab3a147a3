// A syntax tree as plain text on standard output: its formula and its node listing.
#pragma once

#include <cstdio>

#include "model/syntax_tree.h"
#include "model/valuation.h"

// The fully parenthesised formula of tree, the same walk as the picture's header, with '&',
// '|', '!' and the atom names as stored, and a line end.
void print_plain_formula(FILE *out, const SyntaxTree &tree);
// How a value is printed: "1", "0", or "?" for unknown.
const char *value_mark(TruthValue value);
// One line per node, INDEX CODE PARENT LEFT RIGHT X Y, ended by the node's VALUE (1, 0 or ?)
// when values (in the tree's node order) are given; one per atom, atom NUMBER NAME; and extent
// MAX_X MAX_Y.
void print_node_listing(FILE *out, const SyntaxTree &tree, const TruthValue *values = nullptr);
