// What a successful validation guarantees about the syntax tree store, checked from outside:
// used by the fuzz target after every accepted text and by the unit tests.
#pragma once

// nullptr when the store holds what a successful validation of text must leave (text as it was
// given, before validation blanked any parenthesis); otherwise the first broken rule.
const char *tree_invariant_violation(const char *text);
