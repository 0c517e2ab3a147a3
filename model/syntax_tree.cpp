// The one proposition text and the one syntax tree store: emptying it (which frees its node
// table) and sizing the table for a parse, and the atom table with its case-insensitive lookup.
#include "model/syntax_tree.h"

#include <cstdlib>
#include <cstring>

#include "model/ascii_case.h"

char PropositionText[PROPOSITION_SIZE];
struct SyntaxTree SyntaxTree;

static NodeAllocator node_allocator = calloc;

void set_node_allocator(NodeAllocator allocator)
{
    node_allocator = allocator != nullptr ? allocator : calloc;
}

void release_tree()
{
    if (SyntaxTree.node_capacity > 0)
        free(SyntaxTree.nodes);
    SyntaxTree.nodes = nullptr;
    SyntaxTree.node_capacity = 0;
    SyntaxTree.node_count = 0;
    SyntaxTree.leaf_count = 0;
    SyntaxTree.error_position = 0;
    SyntaxTree.atom_count = 0;
    SyntaxTree.max_x = 0;
    SyntaxTree.max_y = 0;
}

int begin_tree(int length)
{
    release_tree();
    if (length < 1)
        return -1;
    // Zeroed, so that every slot the parse does not reach stays "no node".
    void *block = node_allocator(static_cast<size_t>(length), sizeof(TreeNode));
    if (block == nullptr)
        return -1;
    SyntaxTree.nodes = static_cast<TreeNode *>(block);
    SyntaxTree.node_capacity = length;
    return 0;
}

int intern_atom(const char *name)
{
    for (int i = 0; i < SyntaxTree.atom_count; ++i) {
        if (ascii_casecmp(SyntaxTree.atoms[i], name) == 0)
            return i + 1;
    }
    size_t length = strlen(name);
    // A longer name is never shortened: two names that differ only past the 15th character
    // would silently become one atom.
    if (SyntaxTree.atom_count >= MAX_ATOMS || length >= ATOM_NAME_SIZE)
        return -1;
    memcpy(SyntaxTree.atoms[SyntaxTree.atom_count], name, length + 1);
    return ++SyntaxTree.atom_count;
}

int connective_code(int ch)
{
    switch (ch) {
    case '&':
        return OP_AND;
    case '|':
        return OP_OR;
    case '!':
        return OP_NOT;
    default:
        return 0;
    }
}

const char *connective_text(int code)
{
    switch (code) {
    case OP_AND:
        return "&";
    case OP_OR:
        return "|";
    case OP_NOT:
        return "!";
    default:
        return "";
    }
}
