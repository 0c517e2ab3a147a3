// Plain-text forms of a syntax tree.
#include "cli/tree_text.h"

#include "model/formula.h"

static void print_token(void *out, const char *token)
{
    fputs(token, static_cast<FILE *>(out));
}

void print_plain_formula(FILE *out, const SyntaxTree &tree)
{
    walk_formula(tree, print_token, out);
    fputc('\n', out);
}

const char *value_mark(TruthValue value)
{
    return value == VALUE_TRUE ? "1" : value == VALUE_FALSE ? "0" : "?";
}

void print_node_listing(FILE *out, const SyntaxTree &tree, const TruthValue *values)
{
    for (int i = 0; i < tree.node_count; ++i) {
        const TreeNode &n = tree.nodes[i];
        fprintf(out, "%d %d %d %d %d %d %d", i, n.code, n.parent, n.left, n.right, n.x, n.y);
        if (values != nullptr)
            fprintf(out, " %s", value_mark(values[i]));
        fputc('\n', out);
    }
    for (int a = 0; a < tree.atom_count; ++a)
        fprintf(out, "atom %d %s\n", a + 1, tree.atoms[a]);
    fprintf(out, "extent %d %d\n", tree.max_x, tree.max_y);
}
