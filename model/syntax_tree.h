// The one proposition and its syntax tree: the global text buffer, the node and atom records,
// and the operations on the store itself (empty it, begin a parse, intern an atom).
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/limits.h"

enum {
    MAX_ATOMS = 128,
    ATOM_NAME_SIZE = 16,    // a name holds at most 15 characters and its NUL
};

// Node codes: 1..128 are atom numbers; every code above 128 is a connective. The parser takes
// the connective with the lowest code as a range's main one, so these values set the grouping.
enum {
    OP_AND = 200,
    OP_OR = 201,
    OP_NOT = 250,
};

struct TreeNode {
    uint8_t code;     // 0 no node, 1..128 atom number, OP_AND / OP_OR / OP_NOT
    int16_t parent;   // -1 for the root; written by the parser, read by nobody
    uint16_t left;    // 0 = no child (index 0 is the root, never a child)
    uint16_t right;   // also the one operand of a negation
    uint16_t x;       // unsigned: a chain of 508 negations puts a leaf at y = 40,640
    uint16_t y;
};

typedef char AtomTable[MAX_ATOMS][ATOM_NAME_SIZE];

struct SyntaxTree {
    TreeNode *nodes;      // heap block of node_capacity nodes; node 0 is the root
    int node_capacity;    // length of the text last parsed; 0 = no table of the store's own
    int node_count;
    int leaf_count;       // ordinal of the next leaf
    int error_position;   // 0-based position of the error that stopped the last parse
    AtomTable atoms;      // atom n is entry n - 1
    int atom_count;
    int max_x;
    int max_y;
};

extern char PropositionText[PROPOSITION_SIZE];
extern struct SyntaxTree SyntaxTree;

// Frees the node table the store holds and leaves it Empty: no table, no nodes, no atoms, every
// counter 0; the names left in atoms no longer count. The one way to empty the store: start-up,
// shutdown and every parse use it. With node_capacity 0 the store holds no table of its own:
// nodes is then only forgotten.
void release_tree();
// Empties the store and allocates a zeroed table of length nodes. Returns 0, or -1 when the
// table cannot be allocated (the store is then left empty, holding no table).
int begin_tree(int length);
// The number of name (compared ignoring ASCII case), adding it when it is new. -1 when it is
// new and 128 atoms are held, or when it is longer than an entry can hold.
int intern_atom(const char *name);
int connective_code(int ch);
// The character, as a string, that a connective code stands for: "&", "|" or "!"; "" for any
// other code, so that a code above 128 that is no connective prints as nothing.
const char *connective_text(int code);

// The allocation of the node table, with the contract of calloc; the block is released with
// free. Tests install one that fails; nullptr restores calloc.
typedef void *(*NodeAllocator)(size_t count, size_t size);
void set_node_allocator(NodeAllocator allocator);
