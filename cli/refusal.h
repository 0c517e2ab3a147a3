// What vorn-render says on standard error when validation refuses a proposition.
#pragma once

#include <cstdio>

#include "model/parser.h"

// The refusal's message box lines joined by ": " on one line, worded as the editor words them;
// for a refusal at a position, then the proposition on a line of its own, a caret under the
// character at that position, and a line that says what stands there.
void print_refusal(FILE *out, const Refusal &refusal, const char *proposition);
