// A valuation as the page writes it in its link and shows it (a=1,b=0) and reads it from a link,
// and as the marks, one character an atom, in which the page's script hands valuations to its
// modules and back.
#pragma once

#include <string>

#include "model/syntax_tree.h"
#include "model/valuation.h"

// name=1 or name=0 for each of the first count atoms of valuation that has a value, named by
// names, in their order, parted by commas; "" for none. A whole row names every atom.
void write_valuation(const char (*names)[ATOM_NAME_SIZE], int count, const Valuation &valuation,
                     std::string &out);

enum {
    IGNORED_NAMED = 5,         // the ignored entries of a valuation's text that a reading names
    IGNORED_ENTRY_LENGTH = 24, // and the characters of each that it keeps
};

// What reading a valuation's text found: how many of its entries were ignored, and the first
// IGNORED_NAMED of them (each cut to IGNORED_ENTRY_LENGTH characters) parted by ", ".
struct ValuationReading {
    int ignored;
    std::string named;
};

// Reads text into valuation: entries name=1 or name=0 parted by commas, each name one of the
// count atoms of names, in any case; an atom that no entry names is unknown. An entry of
// another name or value, or of an atom named before, is ignored; empty ones are passed over.
void read_valuation(const char *text, const char (*names)[ATOM_NAME_SIZE], int count,
                    Valuation &valuation, ValuationReading &reading);

// The marks of the first count atoms of valuation: '1', '0' or '?' each.
void write_marks(const Valuation &valuation, int count, std::string &out);
// The first count atoms of valuation from marks: '1', '0', any other character unknown; the
// atoms past the end of marks are unknown.
void read_marks(const char *marks, int count, Valuation &valuation);
