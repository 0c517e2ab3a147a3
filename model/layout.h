// Tree layout: one row per depth level, one column per leaf; connectives placed from their
// children, bottom-up.
#pragma once

enum { LEVEL_HEIGHT = 80 };

// Places node index at depth and its subtree; returns the node's x.
int layout_tree(int index, int depth);
