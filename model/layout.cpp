// The tree layout: rows from depths, leaf columns in order, connectives above their children.
#include "model/layout.h"

#include <initializer_list>

// Places node index at depth and its subtree; returns the node's x.
static int place(SyntaxTree &tree, int index, int depth)
{
    TreeNode &node = tree.nodes[index];
    // The fields are unsigned 16-bit and read back zero-extended: the deepest tree a
    // proposition allows puts its leaf at 40,640, beyond a signed 16-bit value.
    node.y = static_cast<uint16_t>(depth * LEVEL_HEIGHT);
    if (node.y > tree.max_y)
        tree.max_y = node.y;

    if (node.code <= MAX_ATOMS) {
        // The subtrees are placed left before right, so the leaves come in the parse's order.
        node.x = static_cast<uint16_t>(LEAF_COLUMN_WIDTH * tree.leaf_count);
        tree.leaf_count += 1;
        if (node.x > tree.max_x)
            tree.max_x = node.x;
        return node.x;
    }

    int count = 0;
    int sum = 0;
    for (const int child : {static_cast<int>(node.left), static_cast<int>(node.right)}) {
        if (child > index && child < tree.node_count) {
            count += 1;
            sum += place(tree, child, depth + 1);
        }
    }
    if (count == 0)
        return 0;

    // A negation stands straight above its operand, a pair at its children's midpoint.
    const int mean = sum / count;
    node.x = static_cast<uint16_t>(mean);
    if (mean > tree.max_x)
        tree.max_x = mean;
    return mean;
}

void layout_tree(SyntaxTree &tree)
{
    tree.leaf_count = 0;
    tree.max_x = 0;
    tree.max_y = 0;
    if (tree.node_count > 0)
        place(tree, 0, 0);
}
