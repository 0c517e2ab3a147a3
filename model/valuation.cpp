// The value of every node under a valuation, in one pass from the leaves up.
#include "model/valuation.h"

static TruthValue negation(TruthValue operand)
{
    if (operand == VALUE_UNKNOWN)
        return VALUE_UNKNOWN;
    return operand == VALUE_TRUE ? VALUE_FALSE : VALUE_TRUE;
}

// The value that decides the connective on its own (0 for a conjunction, 1 for a disjunction)
// decides it from either side; otherwise it is known only when both operands are.
static TruthValue binary(TruthValue left, TruthValue right, TruthValue deciding)
{
    if (left == deciding || right == deciding)
        return deciding;
    if (left == VALUE_UNKNOWN || right == VALUE_UNKNOWN)
        return VALUE_UNKNOWN;
    return left;
}

// The value of child, a link of node index: unknown for a link that does not point forward,
// which the parser never makes, so that a broken tree reads no value that is not yet written.
static TruthValue child_value(const SyntaxTree &tree, const TruthValue *values, int index,
                              int child)
{
    if (child <= index || child >= tree.node_count)
        return VALUE_UNKNOWN;
    return values[child];
}

void evaluate_nodes(const SyntaxTree &tree, const Valuation &valuation, TruthValue *values)
{
    // Children come after their parents in the table, so from the end every operand is known.
    for (int i = tree.node_count - 1; i >= 0; --i) {
        const TreeNode &node = tree.nodes[i];
        const TruthValue left = child_value(tree, values, i, node.left);
        const TruthValue right = child_value(tree, values, i, node.right);
        if (node.code >= 1 && node.code <= MAX_ATOMS)
            values[i] = valuation.atoms[node.code - 1];
        else if (node.code == OP_NOT)
            values[i] = negation(right);
        else if (node.code == OP_AND)
            values[i] = binary(left, right, VALUE_FALSE);
        else if (node.code == OP_OR)
            values[i] = binary(left, right, VALUE_TRUE);
        else
            values[i] = VALUE_UNKNOWN;
    }
}
