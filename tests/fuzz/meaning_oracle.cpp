// The tests' own evaluator: a reader of the fully parenthesised formula, three-valued values by
// order, and the truth table 64 rows at a time.
#include "tests/fuzz/meaning_oracle.h"

#include <algorithm>
#include <cctype>

#include "model/formula.h"

// Turns a tree into formula text, reads such text into a postfix program, and runs that program
// either on three values or on 64 rows of the truth table at once. read_formula has to succeed
// first: it writes the steps and hands out the atom numbers by which both evaluators index their
// inputs. Both keep operands on a stack and rely on an operator's step coming after those of its
// operands.
std::string formula_of(const SyntaxTree &tree)
{
    std::string text;
    walk_formula(
        tree, [](void *context, const char *token) { *static_cast<std::string *>(context) += token; },
        &text);
    return text;
}

namespace {

bool same_name(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (std::tolower(static_cast<unsigned char>(a[k])) !=
            std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    }
    return true;
}

// A known name keeps its number and first spelling: with a and b listed, "B" gets 2 and a new "c"
// is appended as 3.
int atom_number(OracleAtoms &atoms, const std::string &name)
{
    for (size_t n = 0; n < atoms.names.size(); ++n) {
        if (same_name(atoms.names[n], name))
            return static_cast<int>(n) + 1;
    }
    atoms.names.push_back(name);
    return static_cast<int>(atoms.names.size());
}

struct Reader {
    const std::string &text;
    size_t at;
    OracleAtoms &atoms;
    OracleFormula &out;
};

bool is_name_char(char ch)
{
    return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '_';
}

// Reads one subformula by recursive descent. The node number is taken on entry but the step is
// appended on exit, so numbers follow the text while steps come out in postfix. "(a&(!b))" numbers
// & 0, a 1, ! 2 and b 3, and its steps run a, b, !, &. A failure leaves out and atoms partly
// filled.
bool read(Reader &r)
{
    const int node = r.out.node_count++;
    if (r.at < r.text.size() && is_name_char(r.text[r.at])) {
        const size_t start = r.at;
        while (r.at < r.text.size() && is_name_char(r.text[r.at]))
            ++r.at;
        r.out.steps.push_back({0, atom_number(r.atoms, r.text.substr(start, r.at - start)), node});
        return true;
    }
    if (r.at >= r.text.size() || r.text[r.at] != '(')
        return false;
    ++r.at;
    char op;
    if (r.at < r.text.size() && r.text[r.at] == '!') {
        op = '!';
        ++r.at;
        if (!read(r))
            return false;
    } else {
        // The end test here protects the read of the operator below.
        if (!read(r) || r.at >= r.text.size())
            return false;
        op = r.text[r.at++];
        if ((op != '&' && op != '|') || !read(r))
            return false;
    }
    if (r.at >= r.text.size() || r.text[r.at] != ')')
        return false;
    ++r.at;
    r.out.steps.push_back({op, 0, node});
    return true;
}

} // namespace

bool read_formula(const std::string &formula, OracleAtoms &atoms, OracleFormula &out)
{
    // Only out is reset; atoms carries over, so a second formula continues the first one's
    // numbering.
    out = OracleFormula{};
    Reader reader{formula, 0, atoms, out};
    // Text left over after a complete formula is refused, as in "(a&b)c".
    return read(reader) && reader.at == formula.size();
}

std::vector<int> oracle_values(const OracleFormula &formula, const std::vector<int> &atom_values)
{
    std::vector<int> values(static_cast<size_t>(formula.node_count), -1);
    std::vector<int> stack;
    for (const OracleFormula::Step &step : formula.steps) {
        int value;
        if (step.op == 0) {
            value = atom_values[static_cast<size_t>(step.atom) - 1];
        } else if (step.op == '!') {
            // Swaps 0 and 2 and leaves the unknown 1 where it is.
            value = 2 - stack.back();
            stack.pop_back();
        } else {
            const int right = stack.back();
            stack.pop_back();
            const int left = stack.back();
            stack.pop_back();
            value = step.op == '&' ? std::min(left, right) : std::max(left, right);
        }
        stack.push_back(value);
        values[static_cast<size_t>(step.node)] = value;
    }
    return values;
}

// Atom n's values in the 64 rows of block: 1 where bit atom_count - n of the row is clear.
static uint64_t atom_word(int n, int atom_count, uint64_t block)
{
    const int bit = atom_count - n;
    // Row bits from 6 up are constant within a block and equal the block number's own bits. With 8
    // atoms, atom 1 follows row bit 7, which is bit 1 of block: all ones in blocks 0 and 1, zero
    // in 2 and 3.
    if (bit >= 6)
        return (block >> (bit - 6) & 1) != 0 ? 0 : ~uint64_t(0);
    uint64_t word = 0;
    for (int j = 0; j < 64; ++j) {
        if ((j >> bit & 1) == 0)
            word |= uint64_t(1) << j;
    }
    return word;
}

uint64_t oracle_block(const OracleFormula &formula, int atom_count, uint64_t block)
{
    std::vector<uint64_t> atoms(static_cast<size_t>(atom_count));
    for (int n = 1; n <= atom_count; ++n)
        atoms[static_cast<size_t>(n) - 1] = atom_word(n, atom_count, block);
    std::vector<uint64_t> stack;
    for (const OracleFormula::Step &step : formula.steps) {
        if (step.op == 0) {
            stack.push_back(atoms[static_cast<size_t>(step.atom) - 1]);
        } else if (step.op == '!') {
            // This also sets bits of rows past the table's end; the mask on the result clears
            // them.
            stack.back() = ~stack.back();
        } else {
            const uint64_t right = stack.back();
            stack.pop_back();
            stack.back() = step.op == '&' ? stack.back() & right : stack.back() | right;
        }
    }
    return stack.back() & table_mask(atom_count, block);
}

uint64_t table_mask(int atom_count, uint64_t block)
{
    // Six atoms already fill the word, and the shift by 2^6 = 64 below would be undefined.
    if (atom_count >= 6)
        return ~uint64_t(0);
    // Two atoms have 4 rows, so the mask is (1 << 4) - 1 = 15.
    return block == 0 ? (uint64_t(1) << (uint64_t(1) << atom_count)) - 1 : 0;
}

Valuation row_valuation(uint64_t row, int atom_count)
{
    Valuation valuation{};
    // Must number rows as atom_word does: row 5 (binary 101) of three atoms makes atoms 1 and 3
    // false and atom 2 true.
    for (int n = 1; n <= atom_count; ++n)
        valuation.atoms[n - 1] = (row >> (atom_count - n) & 1) != 0 ? VALUE_FALSE : VALUE_TRUE;
    return valuation;
}
