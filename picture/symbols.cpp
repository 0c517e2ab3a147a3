// The one table of the symbols.
#include "picture/symbols.h"

#include <cstring>

#include "model/ascii_case.h"

static const Symbol SYMBOLS[] = {
    {"alfa", "alfa", 0x61, "\xCE\xB1", "\\alpha", 0},  // α
    {"alpha", "", 0x61, "\xCE\xB1", "\\alpha", 0},     // α
    {"beta", "beta", 0x62, "\xCE\xB2", "\\beta", 0},   // β
    {"gamma", "", 0x67, "\xCE\xB3", "\\gamma", 0},     // γ
    {"gama", "gama", 0x67, "\xCE\xB3", "\\gamma", 0},  // γ
    {"delta", "delta", 0x64, "\xCE\xB4", "\\delta", 0}, // δ
    {"&", "and", 0xD9, "\xE2\x88\xA7", "\\land", 2},   // ∧
    {"|", "or", 0xDA, "\xE2\x88\xA8", "\\lor", 2},     // ∨
    {"!", "not", 0xD8, "\xC2\xAC", "\\lnot", 1},       // ¬
};

const Symbol *symbol_of_token(const char *token)
{
    for (const Symbol &s : SYMBOLS) {
        if (ascii_casecmp(token, s.token) == 0)
            return &s;
    }
    return nullptr;
}

const Symbol *symbol_named(const char *word, size_t length)
{
    for (const Symbol &s : SYMBOLS) {
        if (s.word[0] != '\0' && strlen(s.word) == length && strncmp(s.word, word, length) == 0)
            return &s;
    }
    return nullptr;
}

const Symbol *symbol_starting(const char *text)
{
    for (const Symbol &s : SYMBOLS) {
        if (strncmp(text, s.unicode, strlen(s.unicode)) == 0)
            return &s;
    }
    return nullptr;
}

const Symbol *named_symbol(int index)
{
    for (const Symbol &s : SYMBOLS) {
        if (s.word[0] != '\0' && index-- == 0)
            return &s;
    }
    return nullptr;
}
