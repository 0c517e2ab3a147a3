// Validation of a proposition text: the parse into a caller's tree, and why a text is refused.
#pragma once

#include "model/syntax_tree.h"

enum RefusalKind {
    REFUSAL_NONE,        // the text was accepted
    REFUSAL_EMPTY,       // the text holds no character at all
    REFUSAL_NO_MEMORY,   // the node table could not be allocated
    REFUSAL_AT_POSITION, // the parse stopped at the character at position
};

// The facts of a refusal, which the words module puts into words.
struct Refusal {
    RefusalKind kind;
    int position; // 0-based; the error_position of the parse for REFUSAL_AT_POSITION, else 0
};

// Parses text into tree, its nodes and atoms, not yet placed. 0 when text is a proposition; -1
// when it is refused, tree then holding what was made before the error (or, for the empty
// text, what it held before). text is only read. When refusal is given it receives why
// (REFUSAL_NONE on success).
int parse_proposition(const char *text, SyntaxTree &tree, Refusal *refusal = nullptr);
// The parse, and on success the layout of tree (layout.h).
int validate_proposition(const char *text, SyntaxTree &tree, Refusal *refusal = nullptr);
