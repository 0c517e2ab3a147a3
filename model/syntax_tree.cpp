// The syntax tree record: emptying it, sizing its node table, its atoms and the connectives' table.
#include "model/syntax_tree.h"

#include <cstdlib>
#include <cstring>

#include "model/ascii_case.h"

struct Connective {
    char character;
    int code;
    char text[2];
    // A range's main connective is the loosest outside all parentheses: this column alone sets
    // the grouping, whatever the codes' order.
    int binding;
};

static const Connective CONNECTIVES[] = {
    {'&', OP_AND, "&", 1},
    {'|', OP_OR, "|", 2},
    {'!', OP_NOT, "!", 3},
};

void release_tree(SyntaxTree &tree)
{
    if (tree.node_capacity > 0)
        free(tree.nodes);
    tree.nodes = nullptr;
    tree.node_capacity = 0;
    tree.node_count = 0;
    tree.leaf_count = 0;
    tree.error_position = 0;
    tree.atom_count = 0;
    tree.max_x = 0;
    tree.max_y = 0;
}

int begin_tree(SyntaxTree &tree, int length)
{
    release_tree(tree);
    if (length < 1)
        return -1;
    // Zeroed, so that every slot the parse does not reach stays "no node".
    const NodeAllocator allocate = tree.allocate != nullptr ? tree.allocate : calloc;
    void *block = allocate(static_cast<size_t>(length), sizeof(TreeNode));
    if (block == nullptr)
        return -1;
    tree.nodes = static_cast<TreeNode *>(block);
    tree.node_capacity = length;
    return 0;
}

int intern_atom(SyntaxTree &tree, const char *name)
{
    for (int i = 0; i < tree.atom_count; ++i) {
        if (ascii_casecmp(tree.atoms[i], name) == 0)
            return i + 1;
    }
    size_t length = strlen(name);
    // A longer name is never shortened: two names that differ only past the 15th character
    // would silently become one atom.
    if (tree.atom_count >= MAX_ATOMS || length >= ATOM_NAME_SIZE)
        return -1;
    memcpy(tree.atoms[tree.atom_count], name, length + 1);
    return ++tree.atom_count;
}

int connective_code(int ch)
{
    for (const Connective &c : CONNECTIVES) {
        if (c.character == ch)
            return c.code;
    }
    return 0;
}

const char *connective_text(int code)
{
    for (const Connective &c : CONNECTIVES) {
        if (c.code == code)
            return c.text;
    }
    return "";
}

int connective_binding(int code)
{
    for (const Connective &c : CONNECTIVES) {
        if (c.code == code)
            return c.binding;
    }
    return 0;
}
