// What vorn-render says on standard error when validation refuses a proposition.
#pragma once

#include <cstdio>

#include "model/parser.h"

// The refusal's message box lines joined by ": " on one line, worded as the editor words them;
// for a refusal at a position, then the proposition on a line of its own and a caret under the
// character at that position.
void print_refusal(FILE *out, const Refusal &refusal, const char *proposition);
