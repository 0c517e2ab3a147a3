// A proposition's kind with its first witnesses, and the comparison of two: against the truth
// table by brute force, against tables put together block by block for propositions of many
// atoms, on known tautologies, contradictions and equivalences, and with the solver's memory
// failing at each allocation in turn.
#include <gtest/gtest.h>

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/meaning.h"
#include "model/parser.h"
#include "tests/case_names.h"
#include "tests/fuzz/meaning_oracle.h"
#include "tests/seeded_propositions.h"

namespace {

// ---- Rows as text: one character an atom, '1', '0' or '?' ----

std::string row_text(const Valuation &valuation, int atom_count)
{
    std::string text;
    for (int n = 0; n < atom_count; ++n) {
        const TruthValue value = valuation.atoms[n];
        text += value == VALUE_TRUE ? '1' : value == VALUE_FALSE ? '0' : value == VALUE_UNKNOWN ? '?' : 'X';
    }
    return text;
}

std::string table_row_text(uint64_t row, int atom_count)
{
    return row_text(row_valuation(row, atom_count), atom_count);
}

std::string unknown_row(int atom_count)
{
    return std::string(static_cast<size_t>(atom_count), '?');
}

std::string ones(int atom_count)
{
    return std::string(static_cast<size_t>(atom_count), '1');
}

char value_char(TruthValue value)
{
    return value == VALUE_TRUE ? '1' : value == VALUE_FALSE ? '0' : '?';
}

const char *kind_name(PropositionKind kind)
{
    return kind == KIND_TAUTOLOGY ? "tautology" : kind == KIND_CONTRADICTION ? "contradiction" : "contingent";
}

// A parsed tree that frees itself.
struct Parsed {
    SyntaxTree tree{};
    explicit Parsed(const std::string &text)
    {
        EXPECT_EQ(parse_proposition(text.c_str(), tree), 0) << text;
    }
    ~Parsed() { release_tree(tree); }
    Parsed(const Parsed &) = delete;
    Parsed &operator=(const Parsed &) = delete;
};

// The classification written as the tests compare it: kind, 1-witness, 0-witness.
std::string classification_text(const Classification &c, int atom_count)
{
    return std::string(kind_name(c.kind)) + " " + row_text(c.true_witness, atom_count) + " " +
           row_text(c.false_witness, atom_count);
}

std::string classify_text(const std::string &text)
{
    Parsed parsed(text);
    Classification classification;
    EXPECT_EQ(classify_proposition(parsed.tree, classification), 0) << text;
    return classification_text(classification, parsed.tree.atom_count);
}

// What the table says, by brute force: the same three parts.
std::string table_classification(const std::string &text)
{
    Parsed parsed(text);
    OracleAtoms atoms;
    OracleFormula formula;
    EXPECT_TRUE(read_formula(formula_of(parsed.tree), atoms, formula)) << text;
    const int n = static_cast<int>(atoms.names.size());
    uint64_t first_true = 0;
    uint64_t first_false = 0;
    const bool can_be_true = first_table_row(
        n, [&](uint64_t block) { return oracle_block(formula, n, block); }, first_true);
    const bool can_be_false = first_table_row(
        n, [&](uint64_t block) { return ~oracle_block(formula, n, block); }, first_false);
    const PropositionKind kind = !can_be_true ? KIND_CONTRADICTION : !can_be_false ? KIND_TAUTOLOGY : KIND_CONTINGENT;
    return std::string(kind_name(kind)) + " " +
           (can_be_true ? table_row_text(first_true, n) : unknown_row(n)) + " " +
           (can_be_false ? table_row_text(first_false, n) : unknown_row(n));
}

// ---- The kind against the table ----

TEST(Classification, MatchesTheTableForEverySeededPropositionOfUpTo16Atoms)
{
    int kinds[3] = {0, 0, 0};
    for (const std::string &text : seeded::propositions(31101, 2000, 16)) {
        const std::string answer = classify_text(text);
        ASSERT_EQ(answer, table_classification(text)) << text;
        const std::string kind = answer.substr(0, answer.find(' '));
        kinds[kind == "tautology" ? 0 : kind == "contradiction" ? 1 : 2] += 1;
    }
    // The seeded set holds every kind, so that each way of the answer is checked.
    EXPECT_GT(kinds[0], 0);
    EXPECT_GT(kinds[1], 0);
    EXPECT_GT(kinds[2], 0);
}

// ---- Known kinds of many atoms ----

// name1 sep name2 sep ... over the atoms first .. first + count - 1, each name wrapped.
std::string joined(int first, int count, const std::string &separator,
                   const std::function<std::string(const std::string &)> &wrap =
                       [](const std::string &name) { return name; })
{
    std::string text;
    for (int k = 0; k < count; ++k)
        text += (k > 0 ? separator : "") + wrap(seeded::atom_name(first + k));
    return text;
}

std::string negated(const std::string &name)
{
    return "!" + name;
}

// A seeded proposition over count atoms from first, drawn again until prefix + it + suffix fits
// into one line.
std::string fitting(seeded::Random &random, const std::string &prefix, int count, int first,
                    const std::string &suffix)
{
    for (;;) {
        const std::string text = prefix + seeded::proposition(random, count, first) + suffix;
        if (text.size() <= static_cast<size_t>(seeded::MAX_TEXT_LENGTH))
            return text;
    }
}

struct KnownCase {
    std::string name;
    std::string text;
    std::string expected; // kind, 1-witness, 0-witness
};

void PrintTo(const KnownCase &c, std::ostream *os)
{
    *os << c.name << ": " << quoted_text(c.text);
}

std::vector<KnownCase> known_cases()
{
    seeded::Random random(31102);
    std::vector<KnownCase> cases;
    // Excluded middle beside 127 other atoms; the 1-witness is the first row.
    cases.push_back({"ExcludedMiddleOver128Atoms", fitting(random, "a|!a|(", 127, 1, ")"),
                     "tautology " + ones(128) + " " + unknown_row(128)});
    cases.push_back({"NonContradictionOver128Atoms", fitting(random, "a&!a&(", 127, 1, ")"),
                     "contradiction " + unknown_row(128) + " " + ones(128)});
    // From a -> b, b -> c, ... follows the first -> the last (| binds more tightly than &).
    {
        std::string chain;
        for (int k = 0; k + 1 < 62; ++k)
            chain += (k > 0 ? "&!" : "!") + seeded::atom_name(k) + "|" + seeded::atom_name(k + 1);
        cases.push_back({"ImplicationChainOf62Atoms",
                         "!(" + chain + ")|!" + seeded::atom_name(0) + "|" + seeded::atom_name(61),
                         "tautology " + ones(62) + " " + unknown_row(62)});
    }
    cases.push_back({"ConjunctionOrItsNegationOver64Atoms",
                     "!(" + joined(0, 64, "&") + ")|(" + joined(0, 64, "&") + ")",
                     "tautology " + ones(64) + " " + unknown_row(64)});
    cases.push_back({"ConjunctionAndANegatedAtomOver64Atoms",
                     "(" + joined(0, 64, "&") + ")&(" + joined(0, 64, "|", negated) + ")",
                     "contradiction " + unknown_row(64) + " " + ones(64)});
    // Satisfied by 2^60 - 1 rows of its first 60 atoms, and by none of the last two: a search of
    // the rows in order would meet 2^62 of them.
    cases.push_back({"ManyWaysBesideAnUnsatisfiablePart",
                     "(" + joined(0, 60, "|") + ")&(" + seeded::atom_name(60) + "&" +
                         seeded::atom_name(61) + "&(!" + seeded::atom_name(60) + "|!" +
                         seeded::atom_name(61) + "))",
                     "contradiction " + unknown_row(62) + " " + ones(62)});
    // The 1-witness is the row with the 60 first atoms 0, found only after them all.
    cases.push_back({"FirstWitnessFarDownTheTable",
                     joined(0, 60, "&", negated) + "&(" + seeded::atom_name(60) + "|" +
                         seeded::atom_name(61) + ")",
                     "contingent " + std::string(60, '0') + "11 " + ones(62)});
    // 0 only in the last row.
    cases.push_back({"DisjunctionFalseOnlyInTheLastRow", joined(0, 100, "|"),
                     "contingent " + ones(100) + " " + std::string(100, '0')});
    return cases;
}

class KnownKinds : public ::testing::TestWithParam<KnownCase> {};

TEST_P(KnownKinds, AreFoundWithTheirFirstWitnesses)
{
    const KnownCase &c = GetParam();
    ASSERT_LE(c.text.size(), static_cast<size_t>(seeded::MAX_TEXT_LENGTH));
    EXPECT_EQ(classify_text(c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnownKinds, ::testing::ValuesIn(known_cases()),
                         [](const ::testing::TestParamInfo<KnownCase> &param) { return param.param.name; });

// ---- Many atoms: tables put together block by block ----

// The first 1-row and 0-row of a proposition whose operands have atoms of their own, the left
// operand's before the right's: rows compare as the left part first, so each first row is made
// of the operands' first rows. "" where there is none.
struct FirstRows {
    std::string when_true;
    std::string when_false;
    int atom_count;
};

// Whether row a comes before row b (same length, different): at the first atom where they
// differ, a has 1.
bool row_before(const std::string &a, const std::string &b)
{
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k] != b[k])
            return a[k] == '1';
    }
    return false;
}

// The first row of left op right with left's value deciding (0 for &, 1 for |): either left
// takes that value (its first row for it, right anything: right's first row of all), or left
// takes the other and right the deciding one. Both candidates differ in left's part.
std::string first_decided(const std::string &left_deciding, const std::string &left_other,
                          const std::string &right_deciding, int right_atoms)
{
    const std::string alone = left_deciding.empty() ? "" : left_deciding + ones(right_atoms);
    const std::string both =
        left_other.empty() || right_deciding.empty() ? "" : left_other + right_deciding;
    if (alone.empty() || both.empty())
        return alone.empty() ? both : alone;
    return row_before(alone, both) ? alone : both;
}

FirstRows combine(char op, const FirstRows &l, const FirstRows &r)
{
    const auto both = [](const std::string &a, const std::string &b) {
        return a.empty() || b.empty() ? std::string() : a + b;
    };
    if (op == '&')
        return {both(l.when_true, r.when_true),
                first_decided(l.when_false, l.when_true, r.when_false, r.atom_count),
                l.atom_count + r.atom_count};
    return {first_decided(l.when_true, l.when_false, r.when_true, r.atom_count),
            both(l.when_false, r.when_false), l.atom_count + r.atom_count};
}

FirstRows block_rows(const std::string &text)
{
    Parsed parsed(text);
    OracleAtoms atoms;
    OracleFormula formula;
    EXPECT_TRUE(read_formula(formula_of(parsed.tree), atoms, formula));
    const int n = static_cast<int>(atoms.names.size());
    uint64_t row = 0;
    FirstRows rows{"", "", n};
    if (first_table_row(n, [&](uint64_t b) { return oracle_block(formula, n, b); }, row))
        rows.when_true = table_row_text(row, n);
    if (first_table_row(n, [&](uint64_t b) { return ~oracle_block(formula, n, b); }, row))
        rows.when_false = table_row_text(row, n);
    return rows;
}

struct Composed {
    std::string text;
    FirstRows rows;
};

// Blocks of 1 to 10 atoms with names of their own, joined by & and | in a random tree, each in
// parentheses, some negated.
Composed compose(seeded::Random &random, int &next_atom, int blocks)
{
    Composed result;
    if (blocks == 1) {
        const int count = 1 + random.below(10);
        const std::string block = seeded::proposition(random, count, next_atom);
        next_atom += count;
        const bool name = block.find_first_of("&|!") == std::string::npos;
        result = {name ? block : "(" + block + ")", block_rows(block)};
    } else {
        const int left_blocks = 1 + random.below(blocks - 1);
        const Composed left = compose(random, next_atom, left_blocks);
        const Composed right = compose(random, next_atom, blocks - left_blocks);
        const char op = random.below(2) == 0 ? '&' : '|';
        result = {"(" + left.text + op + right.text + ")", combine(op, left.rows, right.rows)};
    }
    if (random.percent(25)) {
        result.text = "!" + result.text;
        std::swap(result.rows.when_true, result.rows.when_false);
    }
    return result;
}

TEST(Classification, MatchesTablesPutTogetherForPropositionsOf60AtomsAndMore)
{
    seeded::Random random(31103);
    int checked = 0;
    int most_atoms = 0;
    while (checked < 300) {
        int atoms = 0;
        const Composed composed = compose(random, atoms, 8 + random.below(14));
        if (atoms < 60 || atoms > MAX_ATOMS ||
            composed.text.size() > static_cast<size_t>(seeded::MAX_TEXT_LENGTH))
            continue;
        const int n = composed.rows.atom_count;
        const std::string expected =
            std::string(composed.rows.when_true.empty() ? "contradiction"
                        : composed.rows.when_false.empty() ? "tautology"
                                                           : "contingent") +
            " " + (composed.rows.when_true.empty() ? unknown_row(n) : composed.rows.when_true) +
            " " + (composed.rows.when_false.empty() ? unknown_row(n) : composed.rows.when_false);
        ASSERT_EQ(classify_text(composed.text), expected) << composed.text;
        most_atoms = std::max(most_atoms, atoms);
        ++checked;
    }
    EXPECT_GE(most_atoms, 80);
}

// ---- The comparison ----

struct ComparisonAnswer {
    std::vector<std::string> atoms; // the union's names
    bool equivalent;
    std::string difference; // over the union, '?' each when equivalent
    char first_value;
    char other_value;
    bool first_follows;
    bool other_follows;
};

bool operator==(const ComparisonAnswer &a, const ComparisonAnswer &b)
{
    return a.atoms == b.atoms && a.equivalent == b.equivalent && a.difference == b.difference &&
           a.first_value == b.first_value && a.other_value == b.other_value &&
           a.first_follows == b.first_follows && a.other_follows == b.other_follows;
}

std::ostream &operator<<(std::ostream &os, const ComparisonAnswer &a)
{
    os << "atoms";
    for (const std::string &name : a.atoms)
        os << " " << name;
    return os << (a.equivalent ? ", equivalent" : ", differ") << " at " << a.difference << " ("
              << a.first_value << " vs " << a.other_value << "), first follows "
              << a.first_follows << ", other follows " << a.other_follows;
}

ComparisonAnswer answer_of(const Comparison &comparison)
{
    ComparisonAnswer answer{{}, comparison.equivalent,
                            row_text(comparison.difference, comparison.atoms.atom_count),
                            value_char(comparison.first_value), value_char(comparison.other_value),
                            comparison.first_follows, comparison.other_follows};
    for (int n = 0; n < comparison.atoms.atom_count; ++n)
        answer.atoms.push_back(comparison.atoms.names[n]);
    return answer;
}

ComparisonAnswer compare_texts(const std::string &first, const std::string &other)
{
    Parsed a(first);
    Parsed b(other);
    Comparison comparison;
    EXPECT_EQ(compare_propositions(a.tree, b.tree, comparison), 0);
    // The other's atoms are numbered into the union by name.
    for (int m = 0; m < b.tree.atom_count; ++m) {
        const int number = comparison.atoms.other_atoms[m];
        EXPECT_TRUE(number >= 1 && number <= comparison.atoms.atom_count &&
                    strcasecmp(comparison.atoms.names[number - 1], b.tree.atoms[m]) == 0)
            << "the other's atom " << m + 1 << " of " << other;
    }
    return answer_of(comparison);
}

// The same answer from the table over the union, by brute force.
ComparisonAnswer table_comparison(const std::string &first, const std::string &other)
{
    Parsed a(first);
    Parsed b(other);
    OracleAtoms atoms;
    OracleFormula fa;
    OracleFormula fb;
    EXPECT_TRUE(read_formula(formula_of(a.tree), atoms, fa));
    EXPECT_TRUE(read_formula(formula_of(b.tree), atoms, fb));
    const int n = static_cast<int>(atoms.names.size());
    const auto value = [&](const OracleFormula &f, uint64_t row) {
        return (oracle_block(f, n, row / 64) >> (row % 64) & 1) != 0 ? '1' : '0';
    };
    uint64_t row = 0;
    ComparisonAnswer answer{atoms.names, true, unknown_row(n), '?', '?', true, true};
    if (first_table_row(
            n, [&](uint64_t block) { return oracle_block(fa, n, block) ^ oracle_block(fb, n, block); },
            row)) {
        answer.equivalent = false;
        answer.difference = table_row_text(row, n);
        answer.first_value = value(fa, row);
        answer.other_value = value(fb, row);
    }
    uint64_t unused = 0;
    answer.first_follows = !first_table_row(
        n, [&](uint64_t block) { return oracle_block(fb, n, block) & ~oracle_block(fa, n, block); },
        unused);
    answer.other_follows = !first_table_row(
        n, [&](uint64_t block) { return oracle_block(fa, n, block) & ~oracle_block(fb, n, block); },
        unused);
    return answer;
}

struct PairCase {
    std::string first;
    std::string other;
    ComparisonAnswer expected;
};

void PrintTo(const PairCase &c, std::ostream *os)
{
    *os << quoted_text(c.first) << " and " << quoted_text(c.other);
}

class KnownPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(KnownPairs, AreComparedOverTheUnionOfTheirAtoms)
{
    const PairCase &c = GetParam();
    EXPECT_EQ(compare_texts(c.first, c.other), c.expected);
}

ComparisonAnswer equal(std::vector<std::string> atoms)
{
    const std::string row = unknown_row(static_cast<int>(atoms.size()));
    return {std::move(atoms), true, row, '?', '?', true, true};
}

ComparisonAnswer differ(std::vector<std::string> atoms, std::string row, char first, char other,
                        bool first_follows, bool other_follows)
{
    return {std::move(atoms), false, std::move(row), first, other, first_follows, other_follows};
}

// | binds more tightly than &, so the distributive laws need their parentheses.
INSTANTIATE_TEST_SUITE_P(Cases, KnownPairs, ::testing::Values(
    PairCase{"!(a&b)", "!a|!b", equal({"a", "b"})},
    PairCase{"!(a|b)", "!a&!b", equal({"a", "b"})},
    PairCase{"a&(b|c)", "(a&b)|(a&c)", equal({"a", "b", "c"})},
    PairCase{"a|(b&c)", "(a|b)&(a|c)", equal({"a", "b", "c"})},
    PairCase{"!!a", "a", equal({"a"})},
    PairCase{"!!!Alfa", "!ALFA", equal({"Alfa"})},
    PairCase{"a&b", "a|b", differ({"a", "b"}, "10", '0', '1', false, true)},
    PairCase{"a", "b", differ({"a", "b"}, "10", '1', '0', false, false)},
    PairCase{"a", "a|b", differ({"a", "b"}, "01", '0', '1', false, true)},
    // The common slip of De Morgan's laws.
    PairCase{"!(a&b)", "!a&!b", differ({"a", "b"}, "10", '1', '0', true, false)},
    // The other's atoms after the first's, each named as its proposition first wrote it.
    PairCase{"Alfa&b", "B&alfa&c", differ({"Alfa", "b", "c"}, "110", '1', '0', true, false)},
    PairCase{"x", "y&!y", differ({"x", "y"}, "11", '1', '0', true, false)}),
    [](const ::testing::TestParamInfo<PairCase> &param) {
        return text_case_name(param.index, param.param.first + "_" + param.param.other);
    });

// The same proposition in negation normal form, fully parenthesised: an equal of another shape.
std::string negation_normal_form(const std::string &text)
{
    Parsed parsed(text);
    OracleAtoms atoms;
    OracleFormula formula;
    EXPECT_TRUE(read_formula(formula_of(parsed.tree), atoms, formula));
    std::vector<std::pair<std::string, std::string>> stack; // the operand, and its negation
    for (const OracleFormula::Step &step : formula.steps) {
        if (step.op == 0) {
            const std::string &name = atoms.names[static_cast<size_t>(step.atom) - 1];
            stack.push_back({name, "!" + name});
        } else if (step.op == '!') {
            std::swap(stack.back().first, stack.back().second);
        } else {
            const auto right = stack.back();
            stack.pop_back();
            const auto left = stack.back();
            stack.pop_back();
            const std::string dual(1, step.op == '&' ? '|' : '&');
            stack.push_back({"(" + left.first + step.op + right.first + ")",
                             "(" + left.second + dual + right.second + ")"});
        }
    }
    return stack.back().first;
}

TEST(Comparison, MatchesTheTableForSeededPairsOfUpTo16Atoms)
{
    seeded::Random random(31104);
    int equivalent = 0;
    for (int k = 0; k < 1500; ++k) {
        const int first_atoms = 1 + random.below(10);
        const std::string first = seeded::proposition(random, first_atoms);
        std::string other;
        switch (random.below(3)) {
        case 0:
            // The same proposition written otherwise.
            other = negation_normal_form(first);
            break;
        case 1:
            // Other atoms, some shared.
            other = seeded::proposition(random, 1 + random.below(6), random.below(first_atoms + 1));
            break;
        default:
            // The same atoms in another tree.
            other = seeded::proposition(random, first_atoms);
            break;
        }
        if (other.size() > static_cast<size_t>(seeded::MAX_TEXT_LENGTH))
            continue;
        const ComparisonAnswer answer = compare_texts(first, other);
        ASSERT_EQ(answer, table_comparison(first, other)) << first << " and " << other;
        equivalent += answer.equivalent;
    }
    EXPECT_GT(equivalent, 400);
}

TEST(Comparison, KnowsEqualsAndUnequalsOfManyAtoms)
{
    // De Morgan, distribution and double negation over 60 to 128 atoms.
    const std::string conjunction = joined(0, 64, "&");
    EXPECT_TRUE(compare_texts("!(" + conjunction + ")", joined(0, 64, "|", negated)).equivalent);
    EXPECT_TRUE(compare_texts("!(" + joined(0, 100, "|") + ")", joined(0, 100, "&", negated)).equivalent);
    const auto with_a = [](const std::string &name) { return "(a&" + name + ")"; };
    EXPECT_TRUE(compare_texts("a&(" + joined(1, 59, "|") + ")", joined(1, 59, "|", with_a)).equivalent);
    seeded::Random random(31105);
    for (int k = 0; k < 20; ++k) {
        const std::string text = fitting(random, "", 128, 0, "");
        const std::string doubled = "!!(" + text + ")";
        if (doubled.size() <= static_cast<size_t>(seeded::MAX_TEXT_LENGTH)) {
            EXPECT_TRUE(compare_texts(text, doubled).equivalent) << text;
        }
    }
    // The second row is the first where they differ: the last atom 0.
    const ComparisonAnswer answer = compare_texts(conjunction, joined(0, 64, "|"));
    EXPECT_EQ(answer.difference, ones(63) + "0");
    EXPECT_EQ(std::string() + answer.first_value + answer.other_value, "01");
    EXPECT_FALSE(answer.first_follows);
    EXPECT_TRUE(answer.other_follows);
    // 128 atoms each, none shared: 256 in the union, the other's after the first's.
    const std::string left = joined(0, 128, "&");
    std::string right;
    for (int k = 0; k < 128; ++k)
        right += (k > 0 ? "|" : "") + seeded::atom_name(k).substr(0, 1) + "_" +
                 seeded::atom_name(k).substr(1);
    const ComparisonAnswer wide = compare_texts(left, right);
    ASSERT_EQ(wide.atoms.size(), 256u);
    EXPECT_EQ(wide.atoms[128], "a_");
    // The first is 1 only with all its atoms 1, the other 0 only with all its atoms 0: the rows
    // that keep the first's atoms 1 come before any that does not, the last of them the first
    // where the two differ. Each of the other's atoms costs a call that fails.
    EXPECT_EQ(wide.difference, ones(128) + std::string(128, '0'));
    EXPECT_EQ(std::string() + wide.first_value + wide.other_value, "10");
    EXPECT_FALSE(wide.first_follows);
    EXPECT_FALSE(wide.other_follows);
}

// ---- The solver's memory ----

// Fails the allocation numbered fail_at (from 1) and every one after it.
int allocations = 0;
int fail_at = 0;

void *failing_malloc(size_t size)
{
    return ++allocations >= fail_at ? nullptr : malloc(size);
}

bool all_zero(const void *bytes, size_t size)
{
    const unsigned char *p = static_cast<const unsigned char *>(bytes);
    for (size_t k = 0; k < size; ++k) {
        if (p[k] != 0)
            return false;
    }
    return true;
}

bool zeroed(const Classification &c)
{
    return c.kind == 0 && all_zero(&c.true_witness, sizeof c.true_witness) &&
           all_zero(&c.false_witness, sizeof c.false_witness);
}

bool zeroed(const Comparison &c)
{
    return c.atoms.atom_count == 0 && all_zero(c.atoms.names, sizeof c.atoms.names) &&
           all_zero(c.atoms.other_atoms, sizeof c.atoms.other_atoms) && !c.equivalent &&
           !c.first_follows && !c.other_follows && all_zero(&c.difference, sizeof c.difference) &&
           c.first_value == 0 && c.other_value == 0;
}

// Runs work with the allocations failing from the first on, then from the second, ... until it
// succeeds; each failed run must return -1 and leave the result zeroed. Returns how many runs
// failed. The sanitizer build's leak check finds a block that a failure left behind.
template <typename Result>
int fail_each_allocation(const std::function<int(Result &, SolverAllocator)> &work,
                         const std::string &what)
{
    for (fail_at = 1; fail_at < 100000; ++fail_at) {
        allocations = 0;
        Result result;
        memset(static_cast<void *>(&result), 0x5a, sizeof result);
        const int status = work(result, failing_malloc);
        if (status == 0)
            return fail_at - 1;
        EXPECT_EQ(status, -1) << what << ", allocation " << fail_at;
        EXPECT_TRUE(zeroed(result)) << what << ", allocation " << fail_at;
    }
    ADD_FAILURE() << what << " never succeeded";
    return fail_at;
}

TEST(SolverMemory, AFailedAllocationAnywhereReportsNoMemoryAndLosesNothing)
{
    const std::string text = "(a|b|c)&(!a|!b)&(c|!d)&!(a&c)";
    Parsed parsed(text);
    Parsed other("b&!a|c&d");
    Classification normal;
    ASSERT_EQ(classify_proposition(parsed.tree, normal), 0);
    const int failures = fail_each_allocation<Classification>(
        [&](Classification &result, SolverAllocator allocate) {
            return classify_proposition(parsed.tree, result, allocate);
        },
        "classify");
    EXPECT_GT(failures, 3);
    // Once every allocation succeeds, the answer is the one of the plain allocator.
    Classification last;
    allocations = 0;
    fail_at = failures + 1;
    ASSERT_EQ(classify_proposition(parsed.tree, last, failing_malloc), 0);
    EXPECT_EQ(classification_text(last, 4), classification_text(normal, 4));

    Comparison expected;
    ASSERT_EQ(compare_propositions(parsed.tree, other.tree, expected), 0);
    const int compare_failures = fail_each_allocation<Comparison>(
        [&](Comparison &result, SolverAllocator allocate) {
            return compare_propositions(parsed.tree, other.tree, result, allocate);
        },
        "compare");
    EXPECT_GT(compare_failures, 3);
    Comparison compared;
    allocations = 0;
    fail_at = compare_failures + 1;
    ASSERT_EQ(compare_propositions(parsed.tree, other.tree, compared, failing_malloc), 0);
    EXPECT_EQ(answer_of(compared), answer_of(expected));
}

} // namespace
