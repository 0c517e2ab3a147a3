// The syntax tree record a caller owns: its nodes and atoms, and the operations on it.
#pragma once

#include <cstddef>
#include <cstdint>

enum {
    MAX_ATOMS = 128,
    ATOM_NAME_SIZE = 16, // a name holds at most 15 characters and its NUL
};

// Node codes: 1..128 are atom numbers; every code above 128 is a connective.
enum {
    OP_AND = 200,
    OP_OR = 201,
    OP_NOT = 250,
};

struct TreeNode {
    uint8_t code;   // 0 no node, 1..128 atom number, OP_AND / OP_OR / OP_NOT
    int16_t parent; // -1 for the root; written by the parser, listed by vorn-render --nodes
    uint16_t left;  // 0 = no child (index 0 is the root, never a child)
    uint16_t right; // also the one operand of a negation
    uint16_t x;     // unsigned: a chain of 508 negations puts a leaf at y = 40,640
    uint16_t y;
};

typedef char AtomTable[MAX_ATOMS][ATOM_NAME_SIZE];

// Where a node stands in a text: the positions of its first and last characters, 0-based.
struct TextSpan {
    int first;
    int last;
};

// The allocation of the node table, with the contract of calloc; the block is released with
// free.
typedef void *(*NodeAllocator)(size_t count, size_t size);

// One proposition's tree. Zero-initialised (SyntaxTree tree{}) it is empty; release_tree frees
// what it holds.
struct SyntaxTree {
    TreeNode *nodes;        // heap block of node_capacity nodes; node 0 is the root
    int node_capacity;      // length of the text last parsed; 0 = no table of the tree's own
    int node_count;
    int leaf_count;         // the leaves the layout placed
    int error_position;     // 0-based position of the error that stopped the last parse
    AtomTable atoms;        // atom n is entry n - 1
    int atom_count;
    int max_x;              // the largest x and y that the layout gave a node
    int max_y;
    NodeAllocator allocate; // the node table's allocator; nullptr for calloc
};

// Frees the node table the tree holds and leaves it empty: no table, no nodes, no atoms, every
// counter 0; the names left in atoms no longer count, and allocate stays. With node_capacity 0
// the tree holds no table of its own: nodes is then only forgotten.
void release_tree(SyntaxTree &tree);
// Empties the tree and allocates a zeroed table of length nodes. Returns 0, or -1 when the
// table cannot be allocated (the tree is then left empty, holding no table).
int begin_tree(SyntaxTree &tree, int length);
// The number of name (compared ignoring ASCII case), adding it when it is new. -1 when it is
// new and 128 atoms are held, or when it is longer than an entry can hold.
int intern_atom(SyntaxTree &tree, const char *name);

// The code of the connective character ch, or 0.
int connective_code(int ch);
// The character, as a string, that a connective code stands for: "&", "|" or "!"; "" for any
// other code, so that a code above 128 that is no connective prints as nothing.
const char *connective_text(int code);
// How tightly the connective of code holds its operands, higher binding tighter; 0 for no
// connective.
int connective_binding(int code);
