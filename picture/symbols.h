// The symbols that the connectives and the Greek names are shown as: one table, with each
// symbol's glyph in the bitmap symbol font, its character, its TeX and the intro page's word.
#pragma once

#include <cstddef>

struct Symbol {
    char token[6];       // as a proposition writes it: "&", or a Greek name in any case
    char word[6];        // what the intro page names it by in braces, {and} or {alfa}; "" none
    unsigned char glyph; // its code in the symbol font, which follows the Symbol encoding
    char unicode[4];     // the character it shows, in UTF-8
    char tex[8];         // the character in TeX's math mode
    int operands;        // a connective's two or one; a Greek letter takes none
};

// The symbol that token is shown as, its case ignored, or null when it shows as it is.
const Symbol *symbol_of_token(const char *token);
// The symbol that the intro page's word of length characters names, or null.
const Symbol *symbol_named(const char *word, size_t length);
// The symbol whose character text starts with, or null.
const Symbol *symbol_starting(const char *text);
// Every symbol the intro page names, by index from 0 while it is not null.
const Symbol *named_symbol(int index);
