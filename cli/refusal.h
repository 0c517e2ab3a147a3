// What vorn-render says on standard error when validation refuses a proposition.
#pragma once

#include <cstdio>

// Installs the message hook that keeps the validation's message instead of showing a box.
void collect_validation_message();
// The kept message as one line, its lines joined by ": "; for a position message, then the
// proposition on a line of its own and a caret under the character named.
void print_refusal(FILE *out, const char *proposition);
