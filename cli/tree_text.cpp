// Plain-text forms of the SyntaxTree. The formula follows the header's walk node for node, so
// the two agree on every tree the store can hold, a partial or hand-made one included.
#include "cli/tree_text.h"

#include "model/syntax_tree.h"

enum { ATOM_CODE_LIMIT = 128 }; // codes up to this are atom numbers, above it connectives

static void print_subtree(FILE *out, int index, int parent)
{
    // Only links that point forward are followed: this ends the walk at an absent child (0).
    if (index <= parent || index < 0 || index >= SyntaxTree.node_count)
        return;
    const TreeNode &node = SyntaxTree.nodes[index];
    if (node.code == 0)
        return;
    if (node.code <= ATOM_CODE_LIMIT) {
        if (node.code <= SyntaxTree.atom_count)
            fputs(SyntaxTree.atoms[node.code - 1], out);
        return;
    }
    fputc('(', out);
    print_subtree(out, node.left, index);
    fputs(connective_text(node.code), out);
    print_subtree(out, node.right, index);
    fputc(')', out);
}

void print_plain_formula(FILE *out)
{
    print_subtree(out, 0, -1);
    fputc('\n', out);
}

void print_node_listing(FILE *out)
{
    for (int i = 0; i < SyntaxTree.node_count; ++i) {
        const TreeNode &n = SyntaxTree.nodes[i];
        fprintf(out, "%d %d %d %d %d %d %d\n", i, n.code, n.parent, n.left, n.right, n.x, n.y);
    }
    for (int a = 0; a < SyntaxTree.atom_count; ++a)
        fprintf(out, "atom %d %s\n", a + 1, SyntaxTree.atoms[a]);
    fprintf(out, "extent %d %d\n", SyntaxTree.max_x, SyntaxTree.max_y);
}
