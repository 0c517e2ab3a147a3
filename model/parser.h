// Validation of a proposition text: the parse into a caller's tree, and why a text is refused.
#pragma once

#include "model/syntax_tree.h"

enum RefusalKind {
    REFUSAL_NONE,        // the text was accepted
    REFUSAL_EMPTY,       // the text holds no character at all
    REFUSAL_NO_MEMORY,   // the node table could not be allocated
    REFUSAL_AT_POSITION, // the parse stopped at the character at position
};

// What the parse met at the position of a REFUSAL_AT_POSITION.
enum RefusalCause {
    CAUSE_NONE,                 // the refusal names no position
    CAUSE_CHARACTER,            // a character that no name may hold, nor any proposition
    CAUSE_MISSING_OPERAND,      // an operand that is empty or only blanks
    CAUSE_UNPAIRED_PARENTHESIS, // a parenthesis without its pair, or out of order in an operand
    CAUSE_LONG_NAME,            // the first character of a name beyond ATOM_NAME_SIZE - 1
    CAUSE_TOO_MANY_ATOMS,       // the first character of a name that would be atom MAX_ATOMS + 1
    CAUSE_OUTSIDE_OPERANDS,     // text that belongs to no operand (a connective is missing)
    CAUSE_TOO_LONG,             // the first character beyond MAX_PROPOSITION_LENGTH
};

// The facts of a refusal, which the words module puts into words.
struct Refusal {
    RefusalKind kind;
    int position; // 0-based; the error_position of the parse for REFUSAL_AT_POSITION, else 0
    RefusalCause cause = CAUSE_NONE; // for REFUSAL_AT_POSITION, what stands at position
};

// Parses text into tree, its nodes and atoms, not yet placed. 0 when text is a proposition; -1
// when it is refused, tree then holding what was made before the error (or, for the empty
// text, what it held before). text is only read. When refusal is given it receives why
// (REFUSAL_NONE on success). When spans is given (room for one entry a character of text) and
// text is a proposition, spans[i] receives the characters that node i was parsed from: an
// operand with its parentheses, a connective with its operands, without the blanks around.
int parse_proposition(const char *text, SyntaxTree &tree, Refusal *refusal = nullptr,
                      TextSpan *spans = nullptr);
// The parse, and on success the layout of tree (layout.h).
int validate_proposition(const char *text, SyntaxTree &tree, Refusal *refusal = nullptr,
                         TextSpan *spans = nullptr);
