// A valuation as text and as marks.
#include "model/valuation_text.h"

#include "model/ascii_case.h"

// Indexed by TruthValue.
static const char VALUE_MARKS[] = "?01";

void write_valuation(const char (*names)[ATOM_NAME_SIZE], int count, const Valuation &valuation,
                     std::string &out)
{
    out.clear();
    for (int n = 0; n < count; ++n) {
        if (valuation.atoms[n] == VALUE_UNKNOWN)
            continue;
        out += out.empty() ? "" : ",";
        out += names[n];
        out += valuation.atoms[n] == VALUE_TRUE ? "=1" : "=0";
    }
}

void write_marks(const Valuation &valuation, int count, std::string &out)
{
    out.clear();
    for (int n = 0; n < count; ++n)
        out += VALUE_MARKS[valuation.atoms[n]];
}

void read_marks(const char *marks, int count, Valuation &valuation)
{
    bool ended = false;
    for (int n = 0; n < count; ++n) {
        ended = ended || marks[n] == '\0';
        const char mark = ended ? '?' : marks[n];
        valuation.atoms[n] = mark == '1' ? VALUE_TRUE : mark == '0' ? VALUE_FALSE : VALUE_UNKNOWN;
    }
}

// The number (from 1) of the atom of names that name is, in any case; 0 for none.
static int atom_named(const std::string &name, const char (*names)[ATOM_NAME_SIZE], int count)
{
    if (name.size() >= ATOM_NAME_SIZE)
        return 0;
    for (int n = 0; n < count; ++n) {
        if (ascii_casecmp(names[n], name.c_str()) == 0)
            return n + 1;
    }
    return 0;
}

void read_valuation_entries(const char *text, const char (*names)[ATOM_NAME_SIZE], int count,
                            Valuation &valuation, std::vector<ValuationEntry> &entries)
{
    valuation = Valuation{};
    entries.clear();
    const std::string all = text;
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(',', start);
        if (end == std::string::npos)
            end = all.size();
        ValuationEntry entry = {ENTRY_TAKEN, all.substr(start, end - start), "", ""};
        start = end + 1;
        if (entry.text.empty())
            continue;
        const size_t equals = entry.text.find('=');
        int atom = 0;
        if (equals == std::string::npos || equals == 0) {
            entry.kind = ENTRY_MALFORMED;
        } else {
            entry.name = entry.text.substr(0, equals);
            entry.value = entry.text.substr(equals + 1);
            atom = atom_named(entry.name, names, count);
            entry.kind = atom == 0                                       ? ENTRY_NO_ATOM
                         : entry.value != "0" && entry.value != "1"      ? ENTRY_NOT_BIT
                         : valuation.atoms[atom - 1] != VALUE_UNKNOWN ? ENTRY_TWICE
                                                                         : ENTRY_TAKEN;
        }
        if (entry.kind == ENTRY_TAKEN)
            valuation.atoms[atom - 1] = entry.value == "1" ? VALUE_TRUE : VALUE_FALSE;
        entries.push_back(std::move(entry));
    }
}

void read_valuation(const char *text, const char (*names)[ATOM_NAME_SIZE], int count,
                    Valuation &valuation, ValuationReading &reading)
{
    std::vector<ValuationEntry> entries;
    read_valuation_entries(text, names, count, valuation, entries);
    reading = {0, ""};
    for (const ValuationEntry &entry : entries) {
        if (entry.kind == ENTRY_TAKEN)
            continue;
        if (reading.ignored++ < IGNORED_NAMED) {
            reading.named += reading.named.empty() ? "" : ", ";
            reading.named += entry.text.substr(0, IGNORED_ENTRY_LENGTH);
        }
    }
}
