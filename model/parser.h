// Validation of a proposition text: parsing into the global SyntaxTree, and the refusal of a
// text as facts (what was wrong, and where) that the callers put into words.
#pragma once

enum RefusalKind {
    REFUSAL_NONE,        // the text was accepted
    REFUSAL_EMPTY,       // the text holds no character at all
    REFUSAL_NO_MEMORY,   // the node table could not be allocated
    REFUSAL_AT_POSITION, // the parse stopped at the character at position
};

struct Refusal {
    RefusalKind kind;
    int position; // 0-based; the error_position of the parse for REFUSAL_AT_POSITION, else 0
};

// 0 when text is a valid proposition (then the store holds its laid-out tree); -1 when it is
// refused. Shows nothing: when refusal is given it receives why (REFUSAL_NONE on success). text
// is changed: parentheses of atom operands are blanked, so callers pass a copy.
int validate_proposition(char *text, Refusal *refusal = nullptr);

// Makes the node of text[start..end] and its subtree, as an operand of node parent (-1 for the
// whole text). 0, or -1 with error_position set.
int parse_range(char *text, int start, int end, int parent);
// Reads text[start..end] as an atom operand into the next slot of the node table, which the
// caller has checked is free. 0, or -1 with error_position set.
int read_atom(char *text, int start, int end);

enum {
    NO_CONNECTIVE = -1, // the range holds no connective: it is an atom operand
    UNBALANCED = -2,    // the range's parentheses do not balance; error_position is set
};
// Position of the main connective of text[start..end], NO_CONNECTIVE or UNBALANCED; *depth
// receives the depth at which the connective lies.
int find_main_connective(const char *text, int start, int end, int *depth);
