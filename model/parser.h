// Validation of a proposition text: parsing into the global SyntaxTree, the position of the
// first error, and the message boxes that report a refusal.
#pragma once

// 0 when text is a valid proposition (then the store holds its laid-out tree); -1 after a
// message box. text is changed: parentheses of atom operands are blanked, so callers pass a copy.
int validate_proposition(char *text);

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
