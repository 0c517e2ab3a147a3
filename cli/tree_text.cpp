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

void print_node_listing(FILE *out, const SyntaxTree &tree)
{
    for (int i = 0; i < tree.node_count; ++i) {
        const TreeNode &n = tree.nodes[i];
        fprintf(out, "%d %d %d %d %d %d %d\n", i, n.code, n.parent, n.left, n.right, n.x, n.y);
    }
    for (int a = 0; a < tree.atom_count; ++a)
        fprintf(out, "atom %d %s\n", a + 1, tree.atoms[a]);
    fprintf(out, "extent %d %d\n", tree.max_x, tree.max_y);
}
