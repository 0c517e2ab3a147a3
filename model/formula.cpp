// The fully parenthesised formula of a syntax tree, walked from the root.
#include "model/formula.h"

static void walk_node(const SyntaxTree &tree, int index, int parent, FormulaToken token,
                      void *context)
{
    if (index <= parent || index < 0 || index >= tree.node_count)
        return;
    const TreeNode &node = tree.nodes[index];
    if (node.code == 0)
        return;
    if (node.code <= MAX_ATOMS) {
        if (node.code <= tree.atom_count)
            token(context, tree.atoms[node.code - 1]);
        return;
    }
    token(context, "(");
    walk_node(tree, node.left, index, token, context);
    token(context, connective_text(node.code));
    walk_node(tree, node.right, index, token, context);
    token(context, ")");
}

void walk_formula(const SyntaxTree &tree, FormulaToken token, void *context)
{
    walk_node(tree, 0, -1, token, context);
}
