// The tree layout: one row per depth level, one column per leaf, connectives from their children.
#pragma once

#include "model/syntax_tree.h"

enum {
    LEVEL_HEIGHT = 80,      // rows between a node and its children
    LEAF_COLUMN_WIDTH = 100, // columns between two neighbouring leaves
};

// Places every node of the parsed tree, its leaves left to right in the order of their indices,
// and sets leaf_count, max_x and max_y afresh. Only links that point forward are followed.
void layout_tree(SyntaxTree &tree);
