// The words of a validation refusal: the message box lines that the editor shows and that
// vorn-render prints for each kind of refusal the model reports.
#pragma once

#include "model/parser.h"

enum { REFUSAL_LINE_SIZE = 48 }; // the longest line, with the largest int as its number

struct RefusalLines {
    const char *title;              // the first line, "Validator"
    char reason[REFUSAL_LINE_SIZE]; // the second line
};

// The two lines for refusal; a position is named 1-based. For REFUSAL_NONE both lines are empty.
RefusalLines refusal_lines(const Refusal &refusal);
