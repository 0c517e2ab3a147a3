// A valuation as text and as marks.
#include "web/valuation_text.h"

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
        // The comma depends on what is already written, not on n, so unknown atoms at the front
        // leave no stray one: a unknown and b true give "b=1".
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
        // Once the NUL is met, ended stays true and the short-circuit stops marks being read
        // beyond it: "1" with count 3 gives true, unknown, unknown.
        ended = ended || marks[n] == '\0';
        const char mark = ended ? '?' : marks[n];
        valuation.atoms[n] = mark == '1' ? VALUE_TRUE : mark == '0' ? VALUE_FALSE : VALUE_UNKNOWN;
    }
}

// The number (from 1) of the atom of names that name is, in any case; 0 for none.
static int atom_named(const std::string &name, const char (*names)[ATOM_NAME_SIZE], int count)
{
    // Such a name cannot fit an array of names with its closing NUL.
    if (name.size() >= ATOM_NAME_SIZE)
        return 0;
    for (int n = 0; n < count; ++n) {
        if (ascii_casecmp(names[n], name.c_str()) == 0)
            return n + 1;
    }
    return 0;
}

void read_valuation(const char *text, const char (*names)[ATOM_NAME_SIZE], int count,
                    Valuation &valuation, ValuationReading &reading)
{
    valuation = Valuation{};
    reading = {0, ""};
    bool given[MAX_VALUATION_ATOMS] = {};
    const std::string all = text;
    // The last piece sets start to all.size() + 1, which ends the loop; a trailing comma yields
    // one more, empty piece.
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(',', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string entry = all.substr(start, end - start);
        start = end + 1;
        if (entry.empty())
            continue;
        const size_t equals = entry.find('=');
        const int atom = equals == std::string::npos
                             ? 0
                             : atom_named(entry.substr(0, equals), names, count);
        const std::string value = equals == std::string::npos ? "" : entry.substr(equals + 1);
        // atom == 0 must be tested first, since it would index given at -1. A bad value does not
        // mark its atom as given: "a=2,a=1,a=0" sets a to 1 and ignores two entries.
        if (atom == 0 || given[atom - 1] || (value != "0" && value != "1")) {
            // The count rises for every ignored entry, even after named has stopped growing.
            if (reading.ignored++ < IGNORED_NAMED) {
                reading.named += reading.named.empty() ? "" : ", ";
                reading.named += entry.substr(0, IGNORED_ENTRY_LENGTH);
            }
            continue;
        }
        given[atom - 1] = true;
        valuation.atoms[atom - 1] = value == "1" ? VALUE_TRUE : VALUE_FALSE;
    }
}
