// The fully parenthesised formula of a syntax tree, walked from the root.
#include "model/formula.h"

#include <cstring>

// The walk's callback, and where it has come to when the caller asked for the spans.
struct FormulaWalk {
    FormulaToken token;
    void *context;
    TextSpan *spans;
    int length; // of the formula given so far
};

static void give(FormulaWalk &walk, const char *token)
{
    if (walk.token != nullptr)
        walk.token(walk.context, token);
    walk.length += static_cast<int>(strlen(token));
}

static void walk_node(const SyntaxTree &tree, int index, int parent, FormulaWalk &walk)
{
    if (index <= parent || index < 0 || index >= tree.node_count)
        return;
    const TreeNode &node = tree.nodes[index];
    if (node.code == 0)
        return;
    const int first = walk.length;
    if (node.code <= MAX_ATOMS) {
        if (node.code <= tree.atom_count)
            give(walk, tree.atoms[node.code - 1]);
    } else {
        give(walk, "(");
        walk_node(tree, node.left, index, walk);
        give(walk, connective_text(node.code));
        walk_node(tree, node.right, index, walk);
        give(walk, ")");
    }
    if (walk.spans != nullptr)
        walk.spans[index] = {first, walk.length - 1};
}

void walk_formula(const SyntaxTree &tree, FormulaToken token, void *context)
{
    FormulaWalk walk = {token, context, nullptr, 0};
    walk_node(tree, 0, -1, walk);
}

void formula_spans(const SyntaxTree &tree, TextSpan *spans)
{
    FormulaWalk walk = {nullptr, nullptr, spans, 0};
    walk_node(tree, 0, -1, walk);
}
