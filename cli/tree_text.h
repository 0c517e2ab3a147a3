// The syntax tree as plain text on standard output: the header formula and the node listing.
#pragma once

#include <cstdio>

// The fully parenthesised formula of the whole tree, walked as the picture's header walks it,
// with '&', '|', '!' and the atom names as stored, and a line end.
void print_plain_formula(FILE *out);
// One line per node, INDEX CODE PARENT LEFT RIGHT X Y; one per atom, atom NUMBER NAME; and
// extent MAX_X MAX_Y.
void print_node_listing(FILE *out);
