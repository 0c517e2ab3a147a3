// Tree layout: every node's row from its depth, every connective's column from its children,
// and the picture's extents.
#include "model/layout.h"

#include "model/syntax_tree.h"

int layout_tree(int index, int depth)
{
    TreeNode *node = &SyntaxTree.nodes[index];
    // The fields are unsigned 16-bit and read back zero-extended: the deepest tree a
    // proposition allows puts its leaf at 40,640, beyond a signed 16-bit value.
    node->y = static_cast<uint16_t>(depth * LEVEL_HEIGHT);
    if (node->y > SyntaxTree.max_y)
        SyntaxTree.max_y = node->y;

    if (node->code <= MAX_ATOMS) {
        // A leaf keeps the column the parser gave it.
        if (node->x > SyntaxTree.max_x)
            SyntaxTree.max_x = node->x;
        return node->x;
    }

    int count = 0;
    int sum = 0;
    if (node->left != 0) {
        count = 1;
        sum = layout_tree(node->left, depth + 1);
    }
    if (node->right != 0) {
        count += 1;
        sum += layout_tree(node->right, depth + 1);
    }
    if (count == 0)
        return 0;

    // A negation stands straight above its operand, a pair at its children's midpoint.
    int mean = sum / count;
    node->x = static_cast<uint16_t>(mean);
    if (mean > SyntaxTree.max_x)
        SyntaxTree.max_x = mean;
    return mean;
}
