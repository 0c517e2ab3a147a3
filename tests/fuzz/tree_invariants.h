// What a successful validation guarantees about its tree, checked from outside.
#pragma once

#include "model/syntax_tree.h"

// nullptr when tree holds what a successful validation of text must leave; otherwise the first
// broken rule. Used by the fuzz targets after every accepted text and by the unit tests.
const char *tree_invariant_violation(const SyntaxTree &tree, const char *text);
