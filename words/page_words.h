// The page's words of what a proposition means (the atoms' values, the kind with its first rows,
// the comparison) and of its truth table, which the page's script asks the module for by name.
#pragma once

// Arrays rather than pointers, so that the table holds no address to relocate and stays read-only.
struct PageWord {
    char name[24]; // the script's name of it
    char text[128]; // each %s and %d in it is filled in by the script, in order
};

extern const PageWord PAGE_WORDS[];
extern const int PAGE_WORD_COUNT;
