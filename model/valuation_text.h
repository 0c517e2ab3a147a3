// A valuation as text (a=1,b=0), as vorn-render's --values reads it and its answers print it and
// as the page's link holds it, and as the marks, one character an atom, in which the page's
// script hands valuations to its modules and back.
#pragma once

#include <string>
#include <vector>

#include "model/syntax_tree.h"
#include "model/valuation.h"

// name=1 or name=0 for each of the first count atoms of valuation that has a value, named by
// names, in their order, parted by commas; "" for none. A whole row names every atom.
void write_valuation(const char (*names)[ATOM_NAME_SIZE], int count, const Valuation &valuation,
                     std::string &out);

// What an entry of a valuation's text is, in the order in which its faults are looked for.
enum ValuationEntryKind {
    ENTRY_TAKEN,     // name=1 or name=0 of an atom not named before: the atom has that value
    ENTRY_MALFORMED, // no '=', or nothing before it
    ENTRY_NO_ATOM,   // a name that none of the atoms has
    ENTRY_NOT_BIT,   // a value other than 0 or 1
    ENTRY_TWICE,     // an atom that an entry before it named
};

struct ValuationEntry {
    ValuationEntryKind kind;
    std::string text;  // the entry as written
    std::string name;  // what stands before its first '=', and after it
    std::string value;
};

// Reads text into valuation: entries name=1 or name=0 parted by commas, each name one of the
// count atoms of names, in any case; an atom that no entry names is unknown, and so is one that
// only a faulty entry names. entries receives every entry but the empty ones, which are passed
// over, in order, each with what it is: the caller refuses the first faulty one or ignores them.
void read_valuation_entries(const char *text, const char (*names)[ATOM_NAME_SIZE], int count,
                            Valuation &valuation, std::vector<ValuationEntry> &entries);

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

// Reads text into valuation as read_valuation_entries does, every faulty entry ignored.
void read_valuation(const char *text, const char (*names)[ATOM_NAME_SIZE], int count,
                    Valuation &valuation, ValuationReading &reading);

// The marks of the first count atoms of valuation: '1', '0' or '?' each.
void write_marks(const Valuation &valuation, int count, std::string &out);
// The first count atoms of valuation from marks: '1', '0', any other character unknown; the
// atoms past the end of marks are unknown.
void read_marks(const char *marks, int count, Valuation &valuation);
